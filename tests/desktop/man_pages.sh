#!/usr/bin/env bash
# Every manual page renders without a warning, has a NAME line that whatis reads, and
# names every command and option that its program's --help names.
#   man_pages.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
source_dir=$1
binary_dir=$2
for tool in groff man lexgrog; do
  command -v "$tool" > /dev/null || { echo "man_pages: $tool is not installed"; exit 77; }
done
fail() { echo "man_pages: $*" >&2; exit 1; }

for page in "$source_dir"/man/*.1; do
  report=$(groff -ww -z -man "$page" 2>&1) || fail "groff fails on $page: $report"
  [ -z "$report" ] || fail "groff warns on $page: $report"
  report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null) || fail "man -l $page: $report"
  [ -z "$report" ] || fail "man -l warns on $page: $report"
  lexgrog "$page" > /dev/null || fail "lexgrog finds no NAME line in $page"

  program=$binary_dir/$(basename "$page" .1)
  [ -x "$program" ] || continue
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help)
  # Options (--name), and commands: the lines of the help that start with two spaces and a
  # lower-case word followed by an option, a value or the end of the line.
  words=$( (grep -oE -- '--[a-z][a-z-]*' <<< "$help"; sed -nE 's/^  ([a-z][a-z-]+)( \[| [A-Z-]|$).*/\1/p' <<< "$help") | sort -u)
  for word in $words; do
    escaped=${word//-/\\-}
    grep -qF -- "$escaped" "$page" || fail "$page does not describe $word"
  done
done
echo "man_pages: all clean"
