#!/usr/bin/env bash
# The pixel budget is a quarter of the smallest of physical memory and the process's own
# address-space and data limits, set here with prlimit on a child process; under such a
# limit the command-line tool still loads and lists a module.
#   pixel_budget_limits.sh PRINT_PIXEL_BUDGET CLI SAMPLE_MODULE
set -euo pipefail
print=$1
cli=$2
sample=$3
# AddressSanitizer reserves terabytes of address space for its shadow memory at start-up, so a
# sanitizer build cannot start under an address-space limit at all.
[ "${GLYPHCRATE_SANITIZED:-0}" = 1 ] && { echo "pixel_budget_limits: not in a sanitizer build"; exit 77; }
command -v prlimit > /dev/null || { echo "pixel_budget_limits: prlimit is not installed (util-linux)"; exit 77; }
fail() { echo "pixel_budget_limits: $*" >&2; exit 1; }
gib=$((1024 * 1024 * 1024))
free=$("$print")
[ "$free" -gt $((gib / 4)) ] || { echo "pixel_budget_limits: this machine allows less than 1 GiB already"; exit 77; }

check() {
  local wanted=$1; shift
  local got
  got=$(prlimit "$@" -- "$print") || fail "prlimit $* failed"
  [ "$got" = "$wanted" ] || fail "prlimit $*: budget $got, wanted $wanted"
}
check $((gib / 4)) --as=$gib
check $((gib / 8)) --data=$((gib / 2))
check $((gib / 8)) --as=$((2 * gib)) --data=$((gib / 2))
check $((gib / 16)) --as=$((gib / 4)) --data=$gib
# A limit above physical memory changes nothing.
check "$free" --as=$((free * 4 + gib))

lines=$(GLYPHCRATE_FREE_AT_EXIT=1 prlimit --as=$gib -- "$cli" list "$sample" | wc -l) || fail "list under a 1 GiB address space failed"
[ "$lines" -gt 0 ] || fail "list under a 1 GiB address space listed nothing"
echo "pixel_budget_limits: ok"
