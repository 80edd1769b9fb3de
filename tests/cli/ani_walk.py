#!/usr/bin/python3
"""Reads an animated cursor file with struct alone, chunk by chunk, and opens each of its
frames with Pillow. Prints the frame count (the header's and the list's), the steps as
FRAME@RATE and, per frame, its directory type, its size as Pillow reads it and its first
hotspot; given one PNG file per frame, also whether the frame's pixels are that PNG's.

    ani_walk.py FILE.ani [FRAME0.png FRAME1.png ...]
"""
import io
import struct
import sys

from PIL import Image


def chunks(data, start, end):
    pos = start
    while pos + 8 <= end:
        cid, size = struct.unpack_from("<4sI", data, pos)
        body = pos + 8
        if body + size > end:
            sys.exit(f"chunk {cid!r} at {pos} runs past the chunk that holds it")
        yield cid, body, size
        pos = body + size + (size & 1)


def main():
    data = open(sys.argv[1], "rb").read()
    riff, size, form = struct.unpack_from("<4sI4s", data, 0)
    if riff != b"RIFF" or form != b"ACON" or 8 + size != len(data):
        sys.exit("not a whole RIFF ACON file")
    header, rates, sequence, frames = None, None, None, []
    for cid, body, size in chunks(data, 12, len(data)):
        if cid == b"anih":
            header = struct.unpack_from("<9I", data, body)
        elif cid == b"rate":
            rates = list(struct.unpack_from(f"<{size // 4}I", data, body))
        elif cid == b"seq ":
            sequence = list(struct.unpack_from(f"<{size // 4}I", data, body))
        elif cid == b"LIST" and data[body:body + 4] == b"fram":
            for fid, fbody, fsize in chunks(data, body + 4, body + size):
                if fid == b"icon":
                    frames.append(data[fbody:fbody + fsize])
    steps = header[2]
    sequence = sequence or list(range(steps))
    rates = rates or [header[7]] * steps
    print("frames", header[1], len(frames))
    print("steps", " ".join(f"{f}@{r}" for f, r in zip(sequence, rates)))
    pngs = sys.argv[2:]
    for i, frame in enumerate(frames):
        kind, = struct.unpack_from("<H", frame, 2)
        hotspot = struct.unpack_from("<HH", frame, 10)
        image = Image.open(io.BytesIO(frame))
        image.load()
        line = f"frame {i} type {kind} {image.width}x{image.height} hotspot {hotspot[0]},{hotspot[1]}"
        if pngs:
            ours = Image.open(pngs[i]).convert("RGBA")
            line += " same" if image.convert("RGBA").tobytes() == ours.tobytes() else " differs"
        print(line)


main()
