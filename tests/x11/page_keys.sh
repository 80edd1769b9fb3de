#!/usr/bin/env bash
# Under a real X server: the grid has the keyboard when the window opens, and Page Down moves
# the pictures up by the area in view less one 42-pixel row, so that no picture is skipped.
# The shift is read from two screenshots of the grid.
#   page_keys.sh <glyphcrate binary> <build folder>
# Exits 77 (skipped) only when Xvfb is not installed.
set -euo pipefail
program=$1

if ! command -v Xvfb > /dev/null; then
  echo "SKIP: Xvfb is not installed (package xvfb)"
  exit 77
fi
for tool in xdotool import convert python3; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (run tools/setup.sh)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2> /dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# An icon file of 300 images of 64 by 64, each of its own colour: several pages of pictures.
colours=()
for i in $(seq 0 299); do colours+=("xc:rgb($((i * 7 % 256)),$((i * 13 % 256)),$((i * 29 % 256)))"); done
convert -size 64x64 "${colours[@]}" "$work/many.ico"

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
env QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  "$program" "$work/many.ico" > "$work/app.log" 2>&1 &
app_pid=$!
if ! timeout 30 xdotool search --sync --onlyvisible --name '^many\.ico - Glyphcrate$' > /dev/null; then
  echo "FAIL: no window captioned 'many.ico - Glyphcrate' appeared"
  cat "$work/app.log"
  exit 1
fi

# Prints the grid's visible height and every shift dy for which the rows of the second shot
# are those of the first moved up by dy.
shift_between() {
  python3 - "$1" "$2" << 'PYTHON'
import sys

GREY = b"\x80\x80\x80"

def load(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    width, height, maximum = int(fields[1]), int(fields[2]), int(fields[3])
    rgb = data[pos + 1:]
    if maximum > 255:
        rgb = rgb[0::2]
    return width, height, rgb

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
