#!/usr/bin/env python3
"""A newsreader that is not ours, on a plain socket (NNTP as RFC 3977 has it).

  nntp_client.py post PORT FILE...          posts each file (an article)
  nntp_client.py yenc PORT GROUP FILE N     posts FILE as N yEnc parts, as
                                            binary posters do, part 2 first
  nntp_client.py read PORT MESSAGE-ID DIR   fetches the article and writes
                                            what Python's email package makes
                                            of it: DIR/subject and DIR/body
                                            (UTF-8)
"""
import email
import email.policy
import os
import socket
import sys
import zlib


class Nntp:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        self.buf = b""
        self.status(b"20")
        self.command(b"MODE READER", b"20")

    def line(self):
        while b"\r\n" not in self.buf:
            data = self.sock.recv(65536)
            if not data:
                raise SystemExit("connection closed")
            self.buf += data
        line, self.buf = self.buf.split(b"\r\n", 1)
        return line

    def status(self, want):
        line = self.line()
        if not line.startswith(want):
            raise SystemExit("unexpected reply: %r" % line)
        return line

    def command(self, text, want):
        self.sock.sendall(text + b"\r\n")
        return self.status(want)

    def multiline(self):
        lines = []
        while True:
            line = self.line()
            if line == b".":
                return b"\r\n".join(lines) + b"\r\n"
            lines.append(line[1:] if line.startswith(b"..") else line)

    def post(self, article):
        self.command(b"POST", b"340")
        lines = article.replace(b"\r\n", b"\n").split(b"\n")
        if lines and lines[-1] == b"":
            lines.pop()
        stuffed = [b"." + l if l.startswith(b".") else l for l in lines]
        self.sock.sendall(b"\r\n".join(stuffed) + b"\r\n.\r\n")
        self.status(b"240")


def yenc_lines(data, width=128):
    """yEnc data lines: NUL, LF, CR and = escaped, and a tab, blank or dot
    that would start a line."""
    lines, line = [], bytearray()
    for byte in data:
        e = (byte + 42) % 256
        if e in (0, 10, 13, 61) or (not line and e in (9, 32, 46)):
            line += bytes((61, (e + 64) % 256))
        else:
            line.append(e)
        if len(line) >= width:
            lines.append(bytes(line))
            line = bytearray()
    if line:
        lines.append(bytes(line))
    return b"\r\n".join(lines) + b"\r\n"


def yenc_parts(group, path, count):
    data = open(path, "rb").read()
    name = os.path.basename(path).encode()
    step = (len(data) + count - 1) // count
    for k in range(1, count + 1):
        chunk = data[(k - 1) * step:k * step]
        yield (b"From: poster@peer.example\r\nNewsgroups: %s\r\n"
               b"Subject: [1/1] - \"%s\" yEnc (%d/%d)\r\n\r\n"
               b"=ybegin part=%d total=%d line=128 size=%d name=%s\r\n"
               b"=ypart begin=%d end=%d\r\n" % (group.encode(), name, k, count, k, count,
                                               len(data), name, (k - 1) * step + 1,
                                               (k - 1) * step + len(chunk))
               + yenc_lines(chunk)
               + b"=yend size=%d part=%d pcrc32=%08x crc32=%08x\r\n" % (
                   len(chunk), k, zlib.crc32(chunk), zlib.crc32(data)))


def main(argv):
    what, port = argv[1], int(argv[2])
    nntp = Nntp(port)
    if what == "post":
        for path in argv[3:]:
            with open(path, "rb") as f:
                nntp.post(f.read())
    elif what == "yenc":
        parts = list(yenc_parts(argv[3], argv[4], int(argv[5])))
        for part in parts[1:] + parts[:1]:
            nntp.post(part)
    elif what == "read":
        nntp.command(b"ARTICLE " + argv[3].encode(), b"220")
        msg = email.message_from_bytes(nntp.multiline(), policy=email.policy.default)
        body = msg.get_body(preferencelist=("plain",))
        with open(argv[4] + "/subject", "w", encoding="utf-8") as f:
            f.write(str(msg["subject"]))
        with open(argv[4] + "/body", "w", encoding="utf-8") as f:
            f.write(body.get_content() if body is not None else "")
    else:
        raise SystemExit(__doc__)
    nntp.sock.sendall(b"QUIT\r\n")


if __name__ == "__main__":
    main(sys.argv)
