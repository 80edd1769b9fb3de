#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks for building, running and testing Glyphcrate.
# Runs apt-get update once, and only when something is missing.
set -euo pipefail

packages=(
  cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
  qt6-base-dev
  binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  nsis-common imagemagick python3-pil
  clang libclang-rt-14-dev
  xvfb xauth xdotool fonts-wqy-microhei
  libx11-dev qt6-translations-l10n
)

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
