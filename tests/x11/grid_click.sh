#!/usr/bin/env bash
# Under a real X server, as a person would: start the program on the sample module, click
# the second picture of the grid, and check in screenshots that the grey background, the
# first picture at (8, 5) of the grid and the red frame 5 pixels around the clicked picture
# stand where they should.
#   grid_click.sh <glyphcrate binary> <build folder>
# Exits 77 (skipped) only when Xvfb is not installed.
set -euo pipefail
program=$1
build=$2
module="$build/data/SHELL32.dll"

source "$(dirname "$0")/lib/x_session.sh"
[ -f "$module" ] || { echo "FAIL: the sample module $module is missing"; exit 1; }
x_session_begin xdotool import python3
x_session_start_program '^SHELL32\.dll - Glyphcrate$' "$program" "$module"

# The sizes of the first two pictures, in grid order (icons come first).
"$build/glyphcrate-cli" list "$module" | awk -F'\t' '$1 == "icons" && $2 < 2 { print $4, $5 }' > "$work/sizes"
[ "$(wc -l < "$work/sizes")" -eq 2 ] || { echo "FAIL: cannot list the sample's icons"; exit 1; }

analyse() {
  PYTHONPATH="$(dirname "$0")/lib" python3 - "$@" << 'PYTHON'
import sys

from ppm import load

GREY, RED = (128, 128, 128), (255, 0, 0)


def pixel(image, x, y):
    width, height, rgb = image
    if not (0 <= x < width and 0 <= y < height):
        return None
    i = (y * width + x) * 3
    return tuple(rgb[i:i + 3])

def origin(image):
    """The grid's (0, 0): the top-left corner of the grey area below the toolbar. Columns 0 to 7
    of the grid are always background, so look for a grey block 8 wide and 5 high."""
    width, height, _ = image
    for y in range(height - 5):
        for x in range(0, width // 2):
            if pixel(image, x, y) != GREY:
                continue
            if pixel(image, x - 1, y) == GREY or pixel(image, x, y - 1) == GREY:
                continue
            if all(pixel(image, x + dx, y + dy) == GREY for dx in range(8) for dy in range(5)):
                return x, y
    return None

command = sys.argv[1]
image = load(sys.argv[2])
(w1, h1), (w2, h2) = [tuple(map(int, line.split())) for line in open(sys.argv[3])]
found = origin(image)
if found is None:
    print("no grey grid area in the screenshot")
    sys.exit(1)
x0, y0 = found

if command == "origin":
    # Nothing is drawn above or left of the first picture's cell, and the cell shows a picture.
    left = [pixel(image, x0 + x, y0 + y) for x in range(8) for y in range(5 + h1)]
    above = [pixel(image, x0 + x, y0 + y) for x in range(8 + w1 + 10) for y in range(5)]
    cell = [pixel(image, x0 + 8 + x, y0 + 5 + y) for x in range(w1) for y in range(h1)]
    if any(p != GREY for p in left + above):
        print("something is drawn left of or above (8, 5)")
        sys.exit(1)
    if all(p == GREY for p in cell):
        print("no picture at (8, 5)")
        sys.exit(1)
    # The click goes to the middle of the second picture, 10 pixels right of the first.
    print(x0 + 8 + w1 + 10 + w2 // 2, y0 + 5 + h2 // 2, x0, y0)
    sys.exit(0)

# command == "frame": the red that the click added, against the screenshot before it.
before = load(sys.argv[4])
width, height, _ = image
reds = [(x, y) for y in range(y0, min(height, y0 + 5 + max(h1, h2) + 20))
        for x in range(x0, min(width, x0 + 8 + w1 + 10 + w2 + 30))
        if pixel(image, x, y) == RED and pixel(before, x, y) != RED]
if not reds:
    print("no red frame after the click")
    sys.exit(1)
left, right = min(x for x, _ in reds) - x0, max(x for x, _ in reds) - x0
top, bottom = min(y for _, y in reds) - y0, max(y for _, y in reds) - y0
cx = 8 + w1 + 10
expected = (cx - 5, 0, cx + w2 + 5, 5 + h2 + 5)
got = (left, top, right, bottom)
# The frame's 2-pixel pen lies on the rectangle's edges; a pixel either way is the pen's.
if any(abs(g - e) > 1 for g, e in zip(got, expected)):
    print("red frame at", got, "expected about", expected)
    sys.exit(1)
print("red frame at", got, "around the picture at", (cx, 5))
PYTHON
}

# Wait for the grid to be painted.
shot="$work/before.ppm"
position=
for _ in $(seq 50); do
  import -window root -depth 8 "$shot"
  if position=$(analyse origin "$shot" "$work/sizes"); then break; fi
  position=
  sleep 0.2
done
if [ -z "$position" ]; then
  echo "FAIL: the grid is not where it should be: $(analyse origin "$shot" "$work/sizes" || true)"
  exit 1
fi
read -r click_x click_y grid_x grid_y <<< "$position"
echo "grid origin on screen: ($grid_x, $grid_y); clicking ($click_x, $click_y)"

xdotool mousemove "$click_x" "$click_y" click 1
after="$work/after.ppm"
for attempt in $(seq 25); do
  sleep 0.2
  import -window root -depth 8 "$after"
  if result=$(analyse frame "$after" "$work/sizes" "$shot"); then
    echo "PASS: $result"
    exit 0
  fi
done
echo "FAIL: $result"
exit 1
