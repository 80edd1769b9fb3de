#!/usr/bin/env bash
# The window without a display: one line that names DISPLAY and WAYLAND_DISPLAY and points
# to glyphcrate-cli, exit status 1; never Qt's abort. No display at all, and displays named
# that nothing answers on.
#   no_display.sh GLYPHCRATE SAMPLE_MODULE
set -uo pipefail
glyphcrate=$1
sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "no_display: $*" >&2; exit 1; }

# An X display number that no server holds, and a Wayland socket name that does not exist.
free=$(for n in $(seq 90 199); do [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; break; }; done)
cases=(
  "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
  "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$free"
  "env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR=$work WAYLAND_DISPLAY=wayland-glyphcrate-test"
  "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb"
)
for launch in "${cases[@]}"; do
  $launch timeout 30 "$glyphcrate" "$sample" > "$work/out" 2> "$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "$launch: exit status $status ($(cat "$work/err"))"
  [ ! -s "$work/out" ] || fail "$launch: wrote to standard output: $(cat "$work/out")"
  [ "$(wc -l < "$work/err")" -eq 1 ] || fail "$launch: not one line: $(cat "$work/err")"
  for word in DISPLAY WAYLAND_DISPLAY glyphcrate-cli; do
    grep -qw -- "$word" "$work/err" || fail "$launch: the message does not name $word: $(cat "$work/err")"
  done
done
echo "no_display: ok"
