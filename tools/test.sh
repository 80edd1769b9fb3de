#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and end-to-end tests, the
# same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for
# a bounded time. Fails when anything fails.
#   tools/test.sh            everything
#   tools/test.sh --quick    only the plain build's tests
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh test
jobs=$(nproc)

bash tools/build.sh release
(cd build && ctest --output-on-failure -j "$jobs")
[ "${1:-}" = "--quick" ] && exit 0

bash tools/build.sh asan
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   LSAN_OPTIONS=suppressions="$PWD/../tools/lsan.supp" ctest --output-on-failure -j "$jobs")

bash tools/fuzz.sh "${GLYPHCRATE_FUZZ_SECONDS:-60}"
echo "all tests passed"
