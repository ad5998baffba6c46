#!/usr/bin/env python3
"""Builds a benchmark BBS site: one group of ARTICLES articles of a few KB
with real-looking headers, and a caller who has joined GROUPS groups (the big
one first).

usage: make_site.py SITE_DIR [ARTICLES [GROUPS]]   (defaults 16350 and 1007)
Writes SITE_DIR/groups.txt (the table description for build_tables) beside
the site's files; the caller is `bench`. The reader's limits are the same on
every site (1007 groups, 703 a page, 16350 a group), so the sites differ only
in the big group's articles and the join file."""
import os
import random
import sys

MAX_ARTICLES = 16350
MAX_GROUPS = 1007
BIG = "aaa.bench.big"

NAMES = ["John Smith", "Mary Ann Example", "Kim Lee", "Walter Q. Hinz", "Lena Berg",
         "Dennis Reed", "Anna Vogt", "Pat Doe"]
TOPICS = ["Pointer arithmetic", "Reading a file size", "Brace style", "Live albums",
          "Tuning a guitar", "Kernel patches", "Printer drivers", "Disk space"]


def crlf(lines):
    return "".join(line + "\r\n" for line in lines)


def write(path, data, mode="w"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, mode + "b") as f:
        f.write(data.encode("latin-1") if isinstance(data, str) else data)


def article(rng, number):
    name = rng.choice(NAMES)
    user = name.split()[0].lower()
    topic = rng.choice(TOPICS)
    subject = ("Re: " * rng.randint(0, 2)) + topic
    header = [
        f"Path: bench!gateway!{user}",
        f"From: {user}@example.org ({name})",
        f"Newsgroups: {BIG}",
        f"Subject: {subject}",
        f"Date: {1 + number % 28} Dec 93 {number % 24:02d}:{number % 60:02d}:00 GMT",
        f"Message-ID: <{number}.{user}@example.org>",
        f"References: <{max(1, number - 3)}.{user}@example.org>",
        "Organization: Benchmark BBS",
        f"Lines: 40",
        "",
    ]
    body = [f"Line {i} of article {number}: " + "lorem ipsum dolor sit amet " * 2
            for i in range(rng.randint(20, 60))]
    return crlf(header + body)


def main():
    if not 2 <= len(sys.argv) <= 4:
        print(__doc__, file=sys.stderr)
        return 2
    site = os.path.abspath(sys.argv[1])
    articles = int(sys.argv[2]) if len(sys.argv) > 2 else MAX_ARTICLES
    groups = int(sys.argv[3]) if len(sys.argv) > 3 else MAX_GROUPS
    rng = random.Random(1993)
    write(os.path.join(site, "tidepool.cfg"),
          crlf(["c:\\waffle\\system", "c:\\bin\\view", "c:\\bin\\edit", "1", "c:\\bin\\uuencode",
                "c:\\bin\\uudecode", str(MAX_GROUPS), "703", str(MAX_ARTICLES)]))
    write(os.path.join(site, "waffle", "system", "static"),
          crlf(["node: benchbbs", "organ: Benchmark BBS", "timezone: MEZ",
                "user: c:\\waffle\\user"]))
    desc = [f"group {BIG}", f"high_num = {articles}", "dir = c:\\news\\big", ""]
    join = [f"{BIG} 0"]
    # The table is the same on every site; the caller joins the first ones.
    for i in range(1, MAX_GROUPS):
        name = f"bench.group.{i:04d}"
        desc += [f"group {name}", "high_num = 10", f"dir = c:\\news\\g{i:04d}", ""]
        if i < groups:
            join.append(f"{name} 10")
    write(os.path.join(site, "groups.txt"), "\n".join(desc) + "\n")
    write(os.path.join(site, "waffle", "user", "bench", "join"), crlf(join))
    big = os.path.join(site, "news", "big")
    os.makedirs(big, exist_ok=True)
    for n in range(1, articles + 1):
        with open(os.path.join(big, str(n)), "wb") as f:
            f.write(article(rng, n).encode("latin-1"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
