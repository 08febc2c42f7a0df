#!/usr/bin/env python3
"""The save file's scrambling, for the soaks: a plain text into the bytes the game writes, or a
save the game wrote back into its text.
usage: save_text.py scramble PLAIN SAVE | save_text.py unscramble SAVE"""
import sys

# The shifts of the bytes at even and odd positions, as the game applies them.
SHIFTS = (0x2D, 0x53)


def shifted(data, sign):
    return bytes((b + sign * SHIFTS[i % 2]) & 0xFF for i, b in enumerate(data))


def main(argv):
    if len(argv) == 4 and argv[1] == "scramble":
        with open(argv[2], "rb") as plain, open(argv[3], "wb") as save:
            save.write(shifted(plain.read(), 1))
        return 0
    if len(argv) == 3 and argv[1] == "unscramble":
        with open(argv[2], "rb") as save:
            sys.stdout.write(shifted(save.read(), -1).decode("ascii", "replace"))
        return 0
    sys.stderr.write(__doc__ + "\n")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
