#!/usr/bin/env bash
# Configures and builds one flavour of the project into a folder of its own.
#   tools/build.sh [programs|release|asan|fuzz]   (default release)
# programs: only the programs and the sample module, without tests (what the window needs);
# release: everything, tests and benchmarks included, in the same folder; both optimised.
# asan: everything with AddressSanitizer and UndefinedBehaviorSanitizer, built by clang so
# that CI compiles the whole tree with both compilers; fuzz: the libFuzzer targets (clang).
# Warnings stop the build only when GLYPHCRATE_WERROR=ON is in the environment (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
jobs=$(nproc)
targets=()
case "$flavour" in
  programs) dir=build; args=(-DCMAKE_BUILD_TYPE=Release -DGLYPHCRATE_BUILD_TESTS=OFF -DGLYPHCRATE_BUILD_BENCH=OFF)
            targets=(--target programs) ;;
  release) dir=build; args=(-DCMAKE_BUILD_TYPE=Release -DGLYPHCRATE_BUILD_TESTS=ON -DGLYPHCRATE_BUILD_BENCH=ON) ;;
  asan) dir=build-asan
        args=(-DGLYPHCRATE_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DGLYPHCRATE_BUILD_BENCH=ON) ;;
  fuzz) dir=build-fuzz; args=(-DGLYPHCRATE_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  *) echo "usage: $0 [programs|release|asan|fuzz]" >&2; exit 2 ;;
esac
# Set on every run, so that a folder configured by CI does not keep -Werror for a build by hand.
args+=(-DGLYPHCRATE_WERROR="${GLYPHCRATE_WERROR:-OFF}")
# The outside test corpus, when the caller names it (CI does); otherwise CMake's default.
if [ -n "${GLYPHCRATE_CORPUS_DIR:-}" ]; then args+=(-DGLYPHCRATE_CORPUS_DIR="$GLYPHCRATE_CORPUS_DIR"); fi
cmake -S . -B "$dir" -Wno-dev "${args[@]}" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "$jobs" "${targets[@]}"
