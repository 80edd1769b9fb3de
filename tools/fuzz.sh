#!/usr/bin/env bash
# Runs every fuzz target for a bounded time from its seeds; fails on any finding.
#   tools/fuzz.sh [seconds per target]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
bash tools/build.sh fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in "$root"/build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus="$work/$name"
  mkdir -p "$corpus" "$work/$name.artifacts"
  [ -d "fuzz/seeds/$name" ] && cp -r "fuzz/seeds/$name/." "$corpus/"
  # The hostile seeds that the build made (bombs are not kept in the repository).
  [ -d "build-fuzz/fuzz/seeds/$name" ] && cp -r "build-fuzz/fuzz/seeds/$name/." "$corpus/"
  options=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
           -artifact_prefix="$work/$name.artifacts/")
  [ -f "fuzz/$name.dict" ] && options+=(-dict="$root/fuzz/$name.dict")
  echo "fuzz: $name for ${seconds}s"
  if ! (cd "$work" && "$target" "${options[@]}" "$corpus" > "$work/$name.log" 2>&1); then
    tail -n 60 "$work/$name.log"
    for crash in "$work/$name.artifacts"/*; do
      [ -f "$crash" ] && echo "crash input (base64): $(base64 -w0 "$crash" | head -c 4000)"
    done
    echo "fuzz: $name found a problem" >&2
    status=1
  else
    grep -E 'stat::number_of_executed_units' "$work/$name.log" | tail -n 1 || true
  fi
done
exit $status
