#!/usr/bin/env bash
# The table of glyphcrate-cli against icoutils (wrestool -x, icotool -x) on the same inputs,
# as the README's performance section gives it: whole commands timed with hyperfine, the
# median of repeated runs, every output folder emptied before each run (untimed).
#
# Usage: bench/peer_table.sh [PATH/TO/glyphcrate-cli] [RUNS]
# Inputs: nsis-common's modules (its installer stubs and plugins), its icon files
# (Contrib/Graphics), and a large module of 1,000 icon groups of 16, 32 and 48 pixels in
# header-and-pixels form and a 256-pixel PNG, linked with windres and ld as the benchmarks'
# modules are. Not run by ctest: it takes a few minutes and its figures are of one machine.
set -euo pipefail
cli=$(realpath "${1:-build/glyphcrate-cli}")
runs=${2:-10}
for tool in hyperfine wrestool icotool i686-w64-mingw32-windres /usr/bin/python3; do
  command -v "$tool" > /dev/null || { echo "peer_table: $tool is missing: run tools/setup.sh" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/out"

# The large module: one icon file of drawn art, 1,000 groups of it.
/usr/bin/python3 - "$work" << 'EOF'
import sys
from PIL import Image, ImageDraw
for side in (16, 32, 48, 256):
    image = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((side // 8, side // 8, side * 7 // 8, side * 7 // 8), fill=(40, 120, 220, 255))
    draw.rectangle((side // 3, side // 3, side * 2 // 3, side * 2 // 3), fill=(250, 200, 40, 200))
    image.save(f"{sys.argv[1]}/{side}.png")
EOF
icotool -c -o "$work/art.ico" "$work/16.png" "$work/32.png" "$work/48.png" -r "$work/256.png"
for id in $(seq 1 1000); do echo "$id ICON \"art.ico\""; done > "$work/module.rc"
(cd "$work" && i686-w64-mingw32-windres --preprocessor=cat module.rc -O coff -o module.o &&
  i686-w64-mingw32-ld -shared -e 0 -o large.dll module.o)

nsis=/usr/share/nsis
mapfile -t modules < <(find "$nsis/Stubs" "$nsis/Plugins" -type f ! -name uninst | sort)
mapfile -t icons < <(find "$nsis/Contrib/Graphics" -name '*.ico' | sort)

quote() { printf '%q ' "$@"; }

# The files of $out whose names end in $1, as "N files"; nothing for no extension.
written() {
  [ -n "$1" ] && echo " ($(find "$out" -type f -name "*.$1" | wc -l) files)"
  return 0
}

# time_pair NAME EXTENSION PEER OURS: both commands, each after emptying $out; prints a
# table row with the medians and, for EXTENSION, how many such files each wrote.
time_pair() {
  local name=$1 extension=$2 peer=$3 ours=$4
  hyperfine --style none --runs "$runs" --warmup 2 --export-json "$work/t.json" \
    --prepare "rm -rf $out && mkdir -p $out" "$peer" "$ours" > /dev/null 2>&1
  local peerFiles oursFiles
  rm -rf "$out" && mkdir -p "$out" && sh -c "$peer" > /dev/null 2>&1 && peerFiles=$(written "$extension")
  rm -rf "$out" && mkdir -p "$out" && sh -c "$ours" > /dev/null 2>&1 && oursFiles=$(written "$extension")
  /usr/bin/python3 - "$work/t.json" "$name" "$peerFiles" "$oursFiles" << 'EOF'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
peer, ours = (r["median"] * 1e3 for r in results)
print(f"| {sys.argv[2]} | {peer:.1f}{sys.argv[3]} | {ours:.1f}{sys.argv[4]} | {ours / peer:.2f} |")
EOF
}

echo "Machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $runs runs each, medians in ms."
echo
echo "| inputs, task | icoutils | glyphcrate-cli | glyphcrate / icoutils |"
echo "|---|---|---|---|"
for set in nsis large; do
  if [ $set = nsis ]; then files=$(quote "${modules[@]}"); label="nsis-common's ${#modules[@]} modules"; else
    files=$(quote "$work/large.dll"); label="large module (1,000 groups, 4,000 images)"; fi
  time_pair "$label: list (peer: wrestool -l, which decodes nothing)" "" \
    "wrestool -l $files > /dev/null" "$cli list $files > /dev/null"
  time_pair "$label: icons as .ico (peer: one file per group)" ico "wrestool -x -t 14 -o $out $files" \
    "$cli save-all --quiet --filter icons --folder $out $files"
  time_pair "$label: icons as .png" png "wrestool -x -t 14 -o $out $files && icotool -x -o $out $out/*.ico" \
    "$cli save-all --quiet --filter icons --format png --folder $out $files"
done
files=$(quote "${icons[@]}")
label="nsis-common's ${#icons[@]} icon files"
time_pair "$label: list (peer: icotool -l, which decodes nothing)" "" \
  "icotool -l $files > /dev/null" "$cli list $files > /dev/null"
time_pair "$label: images as .png" png "icotool -x -o $out $files" \
  "$cli save-all --quiet --format png --folder $out $files"
