#!/usr/bin/env python3
"""Writes the picker's four VCR button pictures into picker/.

Each picture is a light grey ground with black triangles. A triangle spans rows 1 to 7 and
is 4 columns wide (1, 2, 3, 4, 3, 2, 1 pixels from row 1 down): its upright edge lies in one
column and its point in row 4, three columns away. Rows 0 and 8 are all ground.

The two 13 x 9 year buttons are stored with 4 bits per pixel and the standard 16-colour
palette; the two 9 x 9 month buttons with 24 bits per pixel.
"""
import os
import struct

BLACK = (0, 0, 0)
SILVER = (192, 192, 192)

# The standard 16-colour palette, as (red, green, blue).
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

HEIGHT = 9

# name: (width, bits per pixel, [(edge column, point column), ...])
PICTURES = {
    "bmpYrBack": (13, 4, [(5, 2), (10, 7)]),
    "bmpMthBack": (9, 24, [(5, 2)]),
    "bmpMthFwd": (9, 24, [(3, 6)]),
    "bmpYrFwd": (13, 4, [(2, 5), (7, 10)]),
}


def picture(width, triangles):
    """Rows from the top, each a list of colours."""
    rows = [[SILVER] * width for _ in range(HEIGHT)]
    for edge, point in triangles:
        step = 1 if point > edge else -1
        for y in range(1, 8):
            for i in range(4 - abs(y - 4)):
                rows[y][edge + step * i] = BLACK
    return rows


def stored_row(colours, bpp):
    if bpp == 24:
        data = b"".join(bytes((b, g, r)) for r, g, b in colours)
    else:
        indices = [PALETTE16.index(c) for c in colours]
        if len(indices) % 2:
            indices.append(0)
        data = bytes(hi << 4 | lo for hi, lo in zip(indices[0::2], indices[1::2]))
    return data + b"\0" * (-len(data) % 4)


def bmp_bytes(width, bpp, rows):
    palette = b""
    if bpp == 4:
        palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE16)
    pixels = b"".join(stored_row(row, bpp) for row in reversed(rows))  # bottom row first
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, HEIGHT, 1, bpp, 0, len(pixels),
                       3780, 3780, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + palette + pixels


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for name, (width, bpp, triangles) in PICTURES.items():
        path = os.path.join(here, name + ".bmp")
        with open(path, "wb") as f:
            f.write(bmp_bytes(width, bpp, picture(width, triangles)))
        print(path)


if __name__ == "__main__":
    main()
