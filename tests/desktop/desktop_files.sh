#!/usr/bin/env bash
# The menu entry, the AppStream metadata, the MIME type of icon libraries and the theme's
# icons, each checked by its own validator.
#   desktop_files.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
source_dir=$1
binary_dir=$2
for tool in desktop-file-validate appstreamcli update-mime-database; do
  command -v "$tool" > /dev/null || { echo "desktop_files: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "desktop_files: $*" >&2; exit 1; }

entry=$source_dir/data/glyphcrate.desktop
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate refuses $entry: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=glyphcrate %f' "$entry" || fail "Exec is not 'glyphcrate %f'"
grep -q '^Name\[zh_CN\]=' "$entry" && grep -q '^Comment\[zh_CN\]=' "$entry" || fail "no Chinese name or comment"

metainfo=$binary_dir/install-files/org.example.glyphcrate.metainfo.xml
report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $report"
grep -q 'Validation was successful' <<< "$report" || fail "appstreamcli: $report"

# The MIME package compiles without a word of complaint, and *.icl gets its type; the
# desktop entry opens that type.
mkdir -p "$work/mime/packages"
cp "$source_dir/data/glyphcrate-mime.xml" "$work/mime/packages/glyphcrate.xml"
report=$(update-mime-database "$work/mime" 2>&1 | grep -v -e 'not in the search path' -e 'XDG_DATA' \
         -e 'environment variables' -e 'be able to find' -e 'directories currently searched' -e '^- /' \
         -e '^$' || true)
[ -z "$report" ] || fail "update-mime-database: $report"
type=$(sed -n 's/^[0-9]*:\([^:]*\):\*\.icl$/\1/p' "$work/mime/globs2")
[ -n "$type" ] || fail "*.icl has no MIME type"
grep -q "^MimeType=.*$type;" "$entry" || fail "the desktop entry does not open $type"

# The theme's icons: PNG images of the size their folders say.
art=$binary_dir/tools/sample/art
if [ -d "$art" ]; then
  for side in 16 32 48 256; do
    icon=$art/glyphcrate-$side.png
    [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
    size=$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')
    [ "$size" = " 0 0 0 $side 0 0 0 $side" ] || [ "$size" = " 0 0 1 0 0 0 1 0" -a "$side" = 256 ] ||
      fail "$icon is not $side x $side:$size"
  done
fi

# The thumbnailer's entry, when the program has one: a key file that runs it.
thumbnailer=$source_dir/data/glyphcrate.thumbnailer
if [ -f "$thumbnailer" ]; then
  grep -qx '\[Thumbnailer Entry\]' "$thumbnailer" || fail "$thumbnailer has no [Thumbnailer Entry]"
  grep -q '^Exec=glyphcrate-thumbnailer ' "$thumbnailer" || fail "$thumbnailer does not run glyphcrate-thumbnailer"
  grep -q '^MimeType=.' "$thumbnailer" || fail "$thumbnailer names no MIME type"
fi
echo "desktop_files: all clean"
