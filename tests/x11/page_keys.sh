#!/usr/bin/env bash
# Under a real X server: the grid has the keyboard when the window opens, and Page Down moves
# the pictures up by the area in view less one 42-pixel row, so that no picture is skipped.
# The shift is read from two screenshots of the grid.
#   page_keys.sh <glyphcrate binary> <build folder>
# Exits 77 (skipped) only when Xvfb is not installed.
set -euo pipefail
program=$1

source "$(dirname "$0")/lib/x_session.sh"
x_session_begin xdotool import convert python3

# An icon file of 300 images of 64 by 64, each of its own colour: several pages of pictures.
colours=()
for i in $(seq 0 299); do colours+=("xc:rgb($((i * 7 % 256)),$((i * 13 % 256)),$((i * 29 % 256)))"); done
convert -size 64x64 "${colours[@]}" "$work/many.ico"

x_session_start_program '^many\.ico - Glyphcrate$' "$program" "$work/many.ico"

# Prints the grid's visible height and every shift dy for which the rows of the second shot
# are those of the first moved up by dy.
shift_between() {
  PYTHONPATH="$(dirname "$0")/lib" python3 - "$1" "$2" << 'PYTHON'
import sys

from ppm import load

GREY = b"\x80\x80\x80"


def rows(image):
    width, height, rgb = image
    return [rgb[y * width * 3:(y + 1) * width * 3] for y in range(height)]

first, second = load(sys.argv[1]), load(sys.argv[2])
width = first[0]
a, b = rows(first), rows(second)
# The grid's left margin (columns 0 to 7) is background on every row in view.
grid = [y for y, row in enumerate(a) if row[:8 * 3] == GREY * 8]
if not grid:
    print("no grid")
    sys.exit(1)
top, bottom = grid[0], grid[-1] + 1
# The vertical scroll bar at the right edge moves too: compare without it.
cut = (width - 40) * 3
a = [row[:cut] for row in a[top:bottom]]
b = [row[:cut] for row in b[top:bottom]]
n = bottom - top
shifts = [dy for dy in range(1, n - 20) if all(b[i] == a[i + dy] for i in range(n - dy))]
print(n, *shifts)
PYTHON
}

sleep 1
import -window root -depth 8 "$work/before.ppm"
xdotool key Next
result=
for _ in $(seq 25); do
  sleep 0.2
  import -window root -depth 8 "$work/after.ppm"
  read -r visible shifts <<< "$(shift_between "$work/before.ppm" "$work/after.ppm")" || true
  expected=$((visible - 42))
  if [ -n "${shifts:-}" ] && [[ " $shifts " == *" $expected "* ]]; then
    echo "PASS: Page Down moved the grid of $visible visible rows of pixels by $expected"
    exit 0
  fi
  result="visible $visible, shifts found: ${shifts:-none}, expected $expected"
done
echo "FAIL: $result"
exit 1
