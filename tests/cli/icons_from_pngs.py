#!/usr/bin/env python3
"""Icons made from PNG images, and icon sets made from one, read back by two independent readers: icotool lists the sizes
and depths, Pillow decodes every image, whose alpha must be the source PNG's; the entries'
size bytes follow Windows' rule (0 for 256), and the masks of the images stored as bitmaps
are set exactly where alpha is 0.

    icons_from_pngs.py CLI WORK_DIR      (exit 77: icotool or Pillow is missing)
"""
import os
import shutil
import struct
import subprocess
import sys

try:
    from PIL import Image
except ImportError:
    print("icons_from_pngs: Pillow is not installed")
    sys.exit(77)
if shutil.which("icotool") is None:
    print("icons_from_pngs: icotool (icoutils) is not installed")
    sys.exit(77)

cli, work = sys.argv[1:3]
os.makedirs(work, exist_ok=True)
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def picture(side):
    """A disc of colour on a clear ground, with a half-covered ring and a clear corner."""
    im = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    px = im.load()
    c = (side - 1) / 2
    for y in range(side):
        for x in range(side):
            d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
            if d < side * 0.3:
                px[x, y] = (x * 255 // side, y * 255 // side, 0x40, 255)
            elif d < side * 0.4:
                px[x, y] = (0x20, 0x90, 0xF0, 100)
    return im


sides = [16, 32, 48, 256]
sources = {}
for side in sides:
    path = os.path.join(work, f"app-{side}.png")
    picture(side).save(path)
    sources[side] = Image.open(path).convert("RGBA")

ico = os.path.join(work, "app.ico")
run = subprocess.run([cli, "save-one-file", "--bitmaps-to-icons", "--png-icons", "--output", ico]
                     + [os.path.join(work, f"app-{side}.png") for side in sides],
                     capture_output=True, text=True)
check(run.returncode == 0, f"save-one-file failed: {run.stderr}")

# icotool: one 32-bit icon per size (the conversion turns the last bitmap first, so the
# file holds them from the last file given to the first).
listed = subprocess.run(["icotool", "-l", ico], capture_output=True, text=True)
check(listed.returncode == 0, f"icotool -l failed: {listed.stderr}")
entries = [dict(f.lstrip("-").split("=", 1) for f in line.split() if "=" in f)
           for line in listed.stdout.splitlines()]
check(sorted((int(e["width"]), int(e["height"]), int(e["bit-depth"])) for e in entries)
      == [(s, s, 32) for s in sides], f"icotool lists {listed.stdout!r}")

data = open(ico, "rb").read()
reserved, kind, count = struct.unpack_from("<HHH", data, 0)
check((reserved, kind, count) == (0, 1, len(sides)), f"icon directory {reserved} {kind} {count}")
for i in range(count):
    w, h, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
    side = w or 256  # Windows' rule: 0 stands for 256
    check(side in sides and h == w, f"entry {i}: size bytes {w}x{h}")
    if side not in sides:
        continue
    check(bits == 32, f"{side}: entry bit count {bits}")
    image = data[offset:offset + size]
    alpha = [p[3] for p in sources[side].getdata()]
    if image.startswith(b"\x89PNG"):
        check(side >= 256, f"{side}: stored as PNG")
        continue
    check(side < 256, f"{side}: not stored as PNG")
    # Header and pixels: 32-bit rows bottom-up, then the mask rows.
    header_size, bw, bh = struct.unpack_from("<Iii", image, 0)
    check((bw, bh) == (side, 2 * side), f"{side}: header {bw}x{bh}")
    colour = image[header_size:header_size + 4 * side * side]
    mask = image[header_size + 4 * side * side:]
    stride = (side + 31) // 32 * 4
    for y in range(side):
        row = side - 1 - y
        for x in range(side):
            a = alpha[y * side + x]
            check(colour[(row * side + x) * 4 + 3] == a, f"{side}: alpha at {x},{y}")
            bit = (mask[row * stride + x // 8] >> (7 - x % 8)) & 1
            check(bit == (1 if a == 0 else 0), f"{side}: mask at {x},{y}")

# Pillow: every size decodes with the source's alpha, and its colour where it is opaque.
with Image.open(ico) as icon:
    check(sorted(icon.info.get("sizes", [])) == [(s, s) for s in sides], f"Pillow sizes {icon.info}")
    for side in sides:
        got = icon.ico.getimage((side, side)).convert("RGBA")
        check(got.size == (side, side), f"Pillow {side}: size {got.size}")
        want = list(sources[side].getdata())
        have = list(got.getdata())
        check([p[3] for p in have] == [p[3] for p in want], f"Pillow {side}: alpha differs")
        check(all(h[:3] == w[:3] for h, w in zip(have, want) if w[3] == 255),
              f"Pillow {side}: opaque colours differ")

# The window's conversion and the command line's agree on what they do to an opaque bitmap:
# a 24-bit PNG-less source keeps an all-clear mask.
opaque = os.path.join(work, "opaque.png")
Image.new("RGB", (20, 20), (10, 200, 30)).save(opaque)
one = os.path.join(work, "opaque.ico")
subprocess.run([cli, "save-one-file", "--bitmaps-to-icons", "--output", one, opaque], check=True,
               capture_output=True)
with Image.open(one) as icon:
    check(all(p[3] == 255 for p in icon.convert("RGBA").getdata()), "an opaque PNG gives an opaque icon")

# --sizes: a six-size set from one 1024-pixel picture of 4 x 4 blocks of 256 pixels. Every
# side asked for puts the blocks' edges on pixel edges, so area averaging gives each output
# pixel its block's alpha and colour exactly; the 256 image is stored as PNG.
block_alpha = [0, 255, 128, 255, 255, 0, 255, 64, 255, 255, 0, 255, 32, 255, 255, 0]
big = Image.new("RGBA", (1024, 1024))
for b, a in enumerate(block_alpha):
    bx, by = b % 4, b // 4
    big.paste((40 + 50 * bx, 30 + 60 * by, 200 - 40 * bx, a), (bx * 256, by * 256, bx * 256 + 256, by * 256 + 256))
big_path = os.path.join(work, "big.png")
big.save(big_path)
set_sides = [16, 24, 32, 48, 64, 256]
icon_set = os.path.join(work, "set.ico")
run = subprocess.run([cli, "save-one-file", "--sizes", ",".join(map(str, set_sides)), "--output", icon_set,
                      big_path], capture_output=True, text=True)
check(run.returncode == 0, f"save-one-file --sizes failed: {run.stderr}")
listed = subprocess.run(["icotool", "-l", icon_set], capture_output=True, text=True)
entries = [dict(f.lstrip("-").split("=", 1) for f in line.split() if "=" in f)
           for line in listed.stdout.splitlines()]
check([(int(e["width"]), int(e["height"]), int(e["bit-depth"])) for e in entries]
      == [(s, s, 32) for s in set_sides], f"icotool lists the set as {listed.stdout!r}")
data = open(icon_set, "rb").read()
for i, side in enumerate(set_sides):
    w, h, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
    check((w, h, bits) == (side % 256, side % 256, 32), f"set {side}: entry {w}x{h}, {bits} bits")
    check(data[offset:offset + 4].startswith(b"\x89PNG") == (side == 256), f"set {side}: PNG or not")
with Image.open(icon_set) as icon:
    for side in set_sides:
        got = icon.ico.getimage((side, side)).convert("RGBA")
        check(got.size == (side, side), f"set {side}: Pillow size {got.size}")
        px = got.load()
        cell = side // 4
        for y in range(side):
            for x in range(side):
                b = (y // cell) * 4 + x // cell
                bx, by = b % 4, b // 4
                want = (40 + 50 * bx, 30 + 60 * by, 200 - 40 * bx, block_alpha[b])
                have = px[x, y]
                check(have[3] == want[3], f"set {side}: alpha at {x},{y} {have} not {want}")
                if want[3] != 0:
                    check(all(abs(p - q) <= 1 for p, q in zip(have[:3], want[:3])),
                          f"set {side}: colour at {x},{y} {have} not {want}")

if failures:
    print("\n".join(failures[:20]))
    sys.exit(1)
print("icons_from_pngs: icotool and Pillow read every size, depth and alpha")
