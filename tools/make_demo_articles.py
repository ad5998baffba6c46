#!/usr/bin/env python3
"""Writes the demo BBS's article files (run once; the output is committed)."""
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "site", "news")

GROUPS = {
    "comp/lang/c": ("comp.lang.c", [
        ("Kim Lee <kim@ortho.example.org>", "Pointer arithmetic on void *",
         "Is it legal to add an integer to a void pointer?\nMy compiler accepts it but warns.\n"),
        ("dmr@lab.example.com (Dennis Reed)", "Re: Pointer arithmetic on void *",
         "> Is it legal to add an integer to a void pointer?\n\nNo. The size of void is not known.\nCast to char * first.\n"),
        ("Kim Lee <kim@ortho.example.org>", "Re: Pointer arithmetic on void *",
         "Thanks, that explains the warning.\n"),
        ("walter@bbs.example.net (Walter Q. Hinz)", "Portable way to read a file size",
         "fseek to the end and ftell works for binary streams.\nIs there anything better in standard C?\n"),
        ("anna@uni.example.de", "Re: Portable way to read a file size",
         "Not in the standard library. POSIX has stat().\n"),
        ("Mary Ann Example <mae@example.com>", "Re^2: Portable way to read a file size",
         "And on DOS findfirst() gives it to you as well.\n"),
        ("tom!gateway!joe", "Style: where do you put the braces?",
         "K&R or Allman? Let the flame war begin.\n"),
        ("Kim Lee <kim@ortho.example.org>", "Re: Style: where do you put the braces?",
         "Whatever the code around it does.\n"),
    ]),
    "rec/music/misc": ("rec.music.misc", [
        ("jsmith@music.example.org (John Smith)", "Favourite live albums",
         "Which live recordings do you keep coming back to?\n"),
        ("Lena Berg <lena@example.se>", "Re: Favourite live albums",
         "Anything recorded in a small club.\n"),
        ("jsmith@music.example.org (John Smith)", "Re: Favourite live albums",
         "Agreed, the big halls lose the detail.\n"),
        ("pat@example.net", "Tuning a twelve-string",
         "How far below standard pitch do you tune?\n"),
        ("Lena Berg <lena@example.se>", "Re: Tuning a twelve-string",
         "A whole step down saves the neck.\n"),
    ]),
    "comp/os/linux/announce": ("comp.os.linux.announce", [
        ("moderator@linux.example.org (Announce Moderator)", "Welcome to the announcement group",
         "This group is moderated. Posts are mailed to the moderator.\n"),
        ("rel@kernel.example.org (Release Team)", "Kernel 0.99 patchlevel 15 released",
         "The new patchlevel fixes the floppy driver.\n"),
        ("rel@kernel.example.org (Release Team)", "Boot disk images updated",
         "New boot and root disks are on the usual sites.\n"),
    ]),
    "de/comp/os/linux": ("de.comp.os.linux", [
        ("Hans Mueller <hans@example.de>", "Drucker am Parallelport",
         "Hat jemand einen Nadeldrucker unter Linux laufen?\n"),
        ("Eva Roth <eva@example.de>", "Re: Drucker am Parallelport",
         "Ja, mit lpd und einem einfachen Filter.\n"),
    ]),
    "local/sysop": ("local.sysop", [
        ("sysop@demo.example.org (The Sysop)", "Disk space on the news drive",
         "We are at 90 percent. Expire runs tonight.\n"),
    ]),
    "alt/test": ("alt.test", [
        ("guest@demo.example.org", "test", "ignore\n"),
        ("guest@demo.example.org", "Re: test", "ignore too\n"),
    ]),
}


def article(group, number, sender, subject, body):
    day = 10 + number % 18
    lines = [
        f"Path: demo!gateway!{sender.split('@')[0].split('<')[-1].split('!')[-1]}",
        f"From: {sender}",
        f"Newsgroups: {group}",
        f"Subject: {subject}",
        f"Date: {day} Dec 93 1{number % 10}:2{number % 6}:00 GMT",
        f"Message-ID: <{group.replace('.', '-')}-{number}@demo.example.org>",
        "Organization: Demo BBS",
        f"Lines: {body.count(chr(10))}",
        "",
    ]
    return "\r\n".join(lines) + "\r\n" + body.replace("\n", "\r\n")


def main():
    for path, (group, arts) in GROUPS.items():
        d = os.path.join(ROOT, *path.split("/"))
        os.makedirs(d, exist_ok=True)
        for i, (sender, subject, body) in enumerate(arts, start=1):
            with open(os.path.join(d, str(i)), "wb") as f:
                f.write(article(group, i, sender, subject, body).encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
