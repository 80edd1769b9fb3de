#!/usr/bin/env bash
# Streams and devices: "-" for standard output and standard input, a fifo and a link to one,
# /dev/stdout and a link to it, and a thumbnail written into a file that a reader holds open.
# A stream is written in place: never replaced, no temporary file beside it, no extension.
#   streams.sh CLI THUMBNAILER SAMPLE_MODULE
set -euo pipefail
cli=$1
thumbnailer=$2
sample=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "streams: $*" >&2; exit 1; }
export GLYPHCRATE_FREE_AT_EXIT=1

# What regular-file saves give, to compare the streams with.
"$cli" save-one-file --output expected.ico "$sample"
"$thumbnailer" "$sample" expected.png
mkdir pictures
"$cli" save-all --folder pictures "$sample"
icon=pictures/1.ico
bitmap=$(ls pictures/*.bmp | head -1)
[ -n "$bitmap" ] || fail "the sample module has no bitmap"

# Nothing but what a test made may stand in a folder afterwards: no temporary file, no
# name with an extension added.
only() {
  local folder=$1; shift
  local listed
  listed=$(ls -A "$folder" | sort | tr '\n' ' ')
  [ "$listed" = "$(printf '%s\n' "$@" | sort | tr '\n' ' ')" ] || fail "$folder holds: $listed (wanted: $*)"
}

# "-" as OUTPUT: standard output, here a pipe.
"$cli" save-one-file --output - "$sample" | cat > got.ico
cmp -s got.ico expected.ico || fail "save-one-file --output - differs from a saved file"
"$thumbnailer" "$sample" - | cat > got.png
cmp -s got.png expected.png || fail "the thumbnailer's '-' differs from a saved thumbnail"
[ ! -e ./- ] && [ ! -e ./-.ico ] || fail "a file named '-' was made"

# "-" as FILE: standard input, its kind told by its bytes; it is listed as "-".
for file in "$sample" "$icon" "$bitmap"; do
  expected=$("$cli" list --json "$file" | sed "s|\"sourcePath\":\"[^\"]*\"|\"sourcePath\":\"-\"|")
  got=$("$cli" list --json - < "$file")
  [ -n "$got" ] && [ "$got" = "$expected" ] || fail "list - < $file differs from list $file"
done
# Standard input that is no picture, or empty, fails and names "-".
for input in /dev/null /etc/hostname; do
  if message=$("$cli" list - < "$input" 2>&1); then fail "list - < $input succeeded"; fi
  grep -q '^glyphcrate-cli: -: ' <<< "$message" || fail "list - < $input: $message"
done

# A fifo, and a link to one: opened and written, still a fifo (and a link) afterwards.
mkdir fifos
mkfifo fifos/pipe
ln -s pipe fifos/link
for target in fifos/pipe fifos/link; do
  cat fifos/pipe > got.ico &
  reader=$!
  timeout 20 "$cli" save-one-file --output "$target" "$sample" || fail "save-one-file --output $target failed"
  wait "$reader"
  cmp -s got.ico expected.ico || fail "what $target carried differs from a saved file"
  cat fifos/pipe > got.png &
  reader=$!
  timeout 20 "$thumbnailer" "$sample" "$target" || fail "the thumbnailer could not write $target"
  wait "$reader"
  cmp -s got.png expected.png || fail "the thumbnail through $target differs"
done
[ -p fifos/pipe ] && [ -L fifos/link ] && [ "$(readlink fifos/link)" = pipe ] || fail "the fifo or its link was replaced"
only fifos pipe link

# A link to /dev/stdout in a folder of ours: the link stays, the bytes go to standard output.
mkdir links
ln -s /dev/stdout links/out
"$cli" save-one-file --output links/out "$sample" | cat > got.ico
cmp -s got.ico expected.ico || fail "save-one-file through a link to /dev/stdout differs"
"$thumbnailer" "$sample" links/out | cat > got.png
cmp -s got.png expected.png || fail "the thumbnail through a link to /dev/stdout differs"
[ -L links/out ] && [ "$(readlink links/out)" = /dev/stdout ] || fail "the link to /dev/stdout was replaced"
only links out

# /dev/stdout itself. For root a wrong save would replace the machine's /dev/stdout, so root
# runs it under a /dev of its own (a private mount namespace); other users cannot write /dev.
stdout_case='
  "$0" save-one-file --output /dev/stdout "$2" | cat > got.ico
  "$1" "$2" /dev/stdout | cat > got.png
  [ -L /dev/stdout ] || { echo "/dev/stdout is no longer a link" >&2; exit 1; }
  [ ! -e /dev/stdout.ico ] || { echo "/dev/stdout.ico was made" >&2; exit 1; }'
if [ "$(id -u)" -eq 0 ]; then
  if unshare --mount --propagation private true 2> /dev/null; then
    unshare --mount --propagation private bash -c '
      set -e
      mount -t tmpfs glyphcrate-test /dev
      ln -s /proc/self/fd/1 /dev/stdout
      '"$stdout_case"'
      [ "$(ls -A /dev)" = stdout ] || { echo "/dev holds: $(ls -A /dev)" >&2; exit 1; }' \
      "$cli" "$thumbnailer" "$sample" || fail "/dev/stdout in a private /dev"
    cmp -s got.ico expected.ico && cmp -s got.png expected.png || fail "what /dev/stdout carried differs"
  else
    echo "streams: no private mount namespace here; /dev/stdout itself is left out for root"
  fi
else
  bash -c "set -e; $stdout_case" "$cli" "$thumbnailer" "$sample" || fail "/dev/stdout"
  cmp -s got.ico expected.ico && cmp -s got.png expected.png || fail "what /dev/stdout carried differs"
fi
[ -L /dev/stdout ] || fail "the machine's /dev/stdout is no longer a link"

# The thumbnailer writes into OUTPUT itself: a reader that opened OUTPUT before (as a
# thumbnail service does) reads the thumbnail through its own descriptor.
: > held.png
exec 3< held.png
inode=$(stat -c %i held.png)
"$thumbnailer" "$sample" held.png
cmp -s /dev/fd/3 expected.png || fail "the held descriptor does not read the thumbnail"
exec 3<&-
[ "$(stat -c %i held.png)" = "$inode" ] || fail "held.png was replaced, not written"
# Without a picture nothing is written, and an existing OUTPUT keeps its bytes.
echo old > kept.png
if "$thumbnailer" /etc/hostname kept.png 2> /dev/null; then fail "a thumbnail of a text file"; fi
[ "$(cat kept.png)" = old ] || fail "OUTPUT was emptied although there was no picture"
echo "streams: ok"
