#!/usr/bin/env python3
"""Writes a C++ source holding a PNG's pixels as rows of R, G, B, A bytes, so
that the program carries its icon as a Windows program carries its resource.
Reads the 8-bit RGBA or RGB, non-interlaced PNGs that show-assetgen writes.
Usage: embed_icon.py ICON.png OUT.cpp"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        sys.exit(f"{path}: only 8-bit RGB or RGBA without interlacing")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    pixels = bytearray()
    for line in rows:
        if channels == 4:
            pixels += line
        else:
            for i in range(0, stride, 3):
                pixels += line[i:i + 3] + b"\xff"
    return width, height, bytes(pixels)


def main():
    width, height, pixels = read_png(sys.argv[1])
    lines = [", ".join(str(b) for b in pixels[i:i + 24]) for i in range(0, len(pixels), 24)]
    with open(sys.argv[2], "w") as out:
        out.write("// Made by packaging/embed_icon.py from the show's icon; not edited by hand.\n")
        out.write(f"extern const int kAppIconWidth = {width};\n")
        out.write(f"extern const int kAppIconHeight = {height};\n")
        out.write("extern const unsigned char kAppIconPixels[] = {\n    " + ",\n    ".join(lines) + "\n};\n")


main()
