#!/usr/bin/python3
"""Plays a terminal's byte stream (CP437 with ANSI sequences) into pyte and
prints the 80 x 25 screen at each given byte offset: a line "cursor R C" (or
"cursor hidden"), 25 rows of text in UTF-8, 25 rows of two-digit DOS
attributes (foreground, bold as its bright half, background)."""
import sys

import pyte

COLOURS = {"black": 0, "blue": 1, "green": 2, "cyan": 3, "red": 4,
           "magenta": 5, "brown": 6, "white": 7}


def attr(char):
    fg = COLOURS.get(char.fg, 7)
    bg = COLOURS.get(char.bg, 0)
    if char.reverse:
        fg, bg = bg, fg
    return fg | (8 if char.bold else 0) | (bg << 4)


def dump(screen, out):
    if screen.cursor.hidden:
        out.write("cursor hidden\n")
    else:
        out.write("cursor %d %d\n" % (screen.cursor.y, screen.cursor.x))
    for y in range(25):
        out.write("".join(screen.buffer[y][x].data for x in range(80)) + "\n")
    for y in range(25):
        out.write("".join("%02x" % attr(screen.buffer[y][x]) for x in range(80)) + "\n")


def main():
    data = open(sys.argv[1], "rb").read()
    screen = pyte.Screen(80, 25)
    stream = pyte.Stream(screen)
    done = 0
    for offset in (int(a) for a in sys.argv[2:]):
        stream.feed(data[done:offset].decode("cp437"))
        done = offset
        sys.stdout.write("--- screen ---\n")
        dump(screen, sys.stdout)


if __name__ == "__main__":
    main()
