#!/usr/bin/env python3
"""Checks that a PNG screenshot is not blank: it decodes, has the expected size when given, and
holds more than one colour with something brighter than black.

usage: check_png.py FILE [WIDTH HEIGHT]
"""
import struct
import sys
import zlib


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError("no header")
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError("unexpected format depth=%d colour=%d interlace=%d" % (depth, colour, interlace))
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            corner = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, corner)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main():
    if len(sys.argv) not in (2, 4):
        print(__doc__)
        return 2
    try:
        width, height, channels, rows = decode(sys.argv[1])
    except (OSError, ValueError, zlib.error) as error:
        print("screenshot unreadable: %s" % error)
        return 1
    if len(sys.argv) == 4 and (width, height) != (int(sys.argv[2]), int(sys.argv[3])):
        print("screenshot is %dx%d, expected %sx%s" % (width, height, sys.argv[2], sys.argv[3]))
        return 1
    colours, brightest = set(), 0
    step = max(1, (width * height) // 20000)
    count = 0
    for row in rows:
        for x in range(0, width, 1):
            count += 1
            if count % step:
                continue
            pixel = bytes(row[x * channels:x * channels + min(3, channels)])
            colours.add(pixel)
            brightest = max(brightest, max(pixel))
    if len(colours) < 2 or brightest < 32:
        print("screenshot is blank (%d colour(s), brightest channel %d)" % (len(colours), brightest))
        return 1
    print("screenshot ok: %dx%d, %d colours sampled" % (width, height, len(colours)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
