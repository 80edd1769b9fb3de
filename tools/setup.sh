#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, for one of two jobs:
#   tools/setup.sh run    building the programs and the sample module, and running the window
#   tools/setup.sh test   that, and everything the tests use (the default)
# Runs apt-get update once, and only when something is missing.
set -euo pipefail
purpose=${1:-test}

# Build the programs and the sample module (lrelease makes the window's English texts), and
# show the window's Chinese texts.
run_packages=(
  cmake g++ make libpng-dev qt6-base-dev libx11-dev qt6-l10n-tools
  binutils-mingw-w64-i686
  fonts-wqy-microhei qt6-translations-l10n
)
# The tests: GoogleTest and Google Benchmark, 64-bit fixture modules, real modules and
# pictures, independent decoders and icotool (a peer that reads icon files), the fuzzing
# compiler, a virtual X server, a timer of whole commands (bench/peer_table.sh), the desktop
# files' and manual pages' validators, the Debian package tools, a thumbnail service with a
# message bus of its own, the accessibility bus with its Python bindings, and bash's
# completion framework for the completion files.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  binutils-mingw-w64-x86-64 nsis-common
  imagemagick python3-pil icoutils hyperfine
  clang libclang-rt-14-dev
  xvfb xauth xdotool
  desktop-file-utils appstream shared-mime-info groff-base man-db
  dpkg-dev lintian
  tumbler dbus-daemon libglib2.0-bin
  at-spi2-core gir1.2-atspi-2.0 python3-gi
  bash-completion
)

case "$purpose" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
