#!/usr/bin/env python3
"""Draws toolbar 128 (open, save the selected object, about) as a 48 x 15, 16-colour .bmp.

    python3 tools/art/make_toolbar_bmp.py src/app/toolbar.bmp

The light grey (192, 192, 192) is the button face: the toolbar shows it as transparent.
"""
import struct
import sys

# The 16 colours of the standard palette, in their usual order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# One letter per palette entry in the drawings below.
INK = {'k': 0, 'm': 1, 'o': 3, 'n': 4, 't': 6, '.': 7, 'g': 8, 'r': 9, 'y': 11, 'b': 12,
       'c': 14, 'w': 15}

OPEN = [
    "................",
    "..........kkk...",
    ".........k...k.k",
    "..............kk",
    ".kkk.........kkk",
    "kwyykkkkkkk.....",
    "kywyyyyyyyk.....",
    "kwyyyyyyyyk.....",
    "kyyykkkkkkkkkkk.",
    "kyykoooooooook..",
    "kykoooooooook...",
    "kkoooooooook....",
    "kkkkkkkkkkk.....",
    "................",
    "................",
]
SAVE = [
    "................",
    ".kkkkkkkkkkkkkk.",
    ".ktkwwwwwwwwktk.",
    ".ktkwwwwwwwwkkk.",
    ".ktkwggggggwktk.",
    ".ktkwwwwwwwwktk.",
    ".ktkwggggggwktk.",
    ".kttkkkkkkkkttk.",
    ".kttttttttttttk.",
    ".kttkkkkkkkkttk.",
    ".kttkggkwwkkttk.",
    ".kttkggkwwkkttk.",
    ".kttkggkwwkkttk.",
    "..kkkkkkkkkkkkk.",
    "................",
]
ABOUT = [
    "................",
    ".....kkkkkk.....",
    "....kbbbbbbk....",
    "...kbbwwwwbbk...",
    "...kbwwbbwwbk...",
    "...kbbbbbwwbk...",
    "....kbbbwwbk....",
    ".....kbwwbk.....",
    ".....kbwwbk.....",
    ".....kbbbbk.....",
    ".....kbwwbk.....",
    ".....kbwwbk.....",
    "......kkkk......",
    "................",
    "................",
]


def main(path):
    buttons = [OPEN, SAVE, ABOUT]
    width, height = 16 * len(buttons), 15
    rows = []
    for y in range(height):
        line = "".join(button[y] for button in buttons)
        assert len(line) == width, (y, len(line))
        rows.append([INK[c] for c in line])
    stride = ((width * 4 + 31) // 32) * 4
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        packed = bytearray((row[x] << 4) | row[x + 1] for x in range(0, width, 2))
        pixels += packed + bytes(stride - len(packed))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    with open(path, "wb") as out:
        out.write(header + info + palette + pixels)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "toolbar.bmp")
