#!/usr/bin/env bash
# A real thumbnail service end to end: tumbler on a private session bus, with only our
# thumbnailer entry in its search path and its own plugins switched off, is asked over D-Bus
# for thumbnails of a module, an NE icon library, an icon file and a bitmap file. Tumbler
# opens the output file itself and reads the thumbnail back from its descriptor, so this
# fails whenever the thumbnailer replaces OUTPUT instead of writing into it.
#   tumbler.sh THUMBNAILER CLI MAKE_ICON_LIBRARY SAMPLE_MODULE
set -euo pipefail
thumbnailer=$1
cli=$2
make_icon_library=$3
sample=$4
tumblerd=$(ls /usr/lib/*/tumbler-1/tumblerd 2> /dev/null | head -1 || true)
[ -n "$tumblerd" ] || { echo "tumbler: tumblerd is not installed (package tumbler)"; exit 77; }
for tool in dbus-run-session gdbus; do
  command -v "$tool" > /dev/null || { echo "tumbler: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "tumbler: $*" >&2; exit 1; }

# Only our entry, pointing at the built binary. The data folder lends the system's MIME
# database, which the image loader needs to tell a PNG file.
mkdir -p "$work/data/thumbnailers" "$work/config/tumbler" "$work/cache" "$work/home" "$work/files"
[ -d /usr/share/mime ] || { echo "tumbler: no MIME database (package shared-mime-info)"; exit 77; }
ln -s /usr/share/mime "$work/data/mime"
sed -e "s|^TryExec=.*|TryExec=$thumbnailer|" -e "s|^Exec=glyphcrate-thumbnailer |Exec=$thumbnailer |" \
  "$(dirname "$0")/../../data/glyphcrate.thumbnailer" > "$work/data/thumbnailers/glyphcrate.thumbnailer"
grep -q "^Exec=$thumbnailer " "$work/data/thumbnailers/glyphcrate.thumbnailer" || fail "no Exec line to point at the binary"
for plugin in JPEGThumbnailer RawThumbnailer PixbufThumbnailer CoverThumbnailer FfmpegThumbnailer \
              GstThumbnailer FontThumbnailer PopplerThumbnailer OdfThumbnailer EpubThumbnailer; do
  printf '[%s]\nDisabled=true\n' "$plugin"
done > "$work/config/tumbler/tumbler.rc"
printf '[DesktopThumbnailer]\nDisabled=false\nPriority=0\nLocations=\nExcludes=\nMaxFileSize=0\n' >> "$work/config/tumbler/tumbler.rc"

# The four kinds of file, with the MIME types a file manager gives them.
files=$work/files
cp "$sample" "$files/module.dll"
mkdir "$work/pictures"
GLYPHCRATE_FREE_AT_EXIT=1 "$cli" save-all --folder "$work/pictures" "$sample"
cp "$work/pictures/1.ico" "$files/icon.ico"
cp "$(ls "$work/pictures"/*.bmp | head -1)" "$files/bitmap.bmp"
"$make_icon_library" "$files/icon.ico" "$files/library.icl"
names=(module.dll library.icl icon.ico bitmap.bmp)
mimes=(application/x-ms-dos-executable application/x-ms-ne-executable image/vnd.microsoft.icon image/bmp)
uris=()
for name in "${names[@]}"; do uris+=("file://$files/$name"); done

export HOME=$work/home XDG_DATA_HOME=$work/data XDG_DATA_DIRS=$work/data XDG_CONFIG_HOME=$work/config \
       XDG_CONFIG_DIRS=$work/config XDG_CACHE_HOME=$work/cache
list() { local IFS=,; printf "[%s]" "$(printf "'%s'\n" "$@" | paste -sd,)"; }
export TUMBLERD=$tumblerd URIS=$(list "${uris[@]}") MIMES=$(list "${mimes[@]}")
export EXPECTED_COUNT=${#names[@]}
dbus-run-session -- bash -c '
  set -euo pipefail
  "$TUMBLERD" > "$XDG_CACHE_HOME/tumblerd.log" 2>&1 &
  service=$!
  trap "kill $service 2> /dev/null || true" EXIT
  for _ in $(seq 100); do
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner org.freedesktop.thumbnails.Thumbnailer1 | grep -q true && break
    sleep 0.1
  done
  gdbus call --session --dest org.freedesktop.thumbnails.Thumbnailer1 \
    --object-path /org/freedesktop/thumbnails/Thumbnailer1 \
    --method org.freedesktop.thumbnails.Thumbnailer1.Queue "$URIS" "$MIMES" normal default 0 > /dev/null
  for _ in $(seq 300); do
    [ "$(ls "$XDG_CACHE_HOME/thumbnails/normal" 2> /dev/null | wc -l)" -ge "$EXPECTED_COUNT" ] && break
    sleep 0.1
  done' || fail "the session bus or tumbler failed: $(cat "$work/cache/tumblerd.log" 2> /dev/null)"

# Each thumbnail is under the MD5 of its URI and shows what our thumbnailer makes of the file.
for i in "${!names[@]}"; do
  thumbnail=$work/cache/thumbnails/normal/$(printf %s "${uris[$i]}" | md5sum | cut -d' ' -f1).png
  [ -s "$thumbnail" ] || fail "no thumbnail of ${names[$i]} (tumblerd said: $(cat "$work/cache/tumblerd.log"))"
  "$thumbnailer" -s 128 "$files/${names[$i]}" "$work/own.png"
  if command -v compare > /dev/null; then
    differ=$(compare -metric AE "$thumbnail" "$work/own.png" null: 2>&1 || true)
    [ "$differ" = 0 ] || fail "the thumbnail of ${names[$i]} differs from the thumbnailer's own in $differ pixels"
  fi
done
echo "tumbler: ${#names[@]} thumbnails"
