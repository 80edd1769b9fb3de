#!/usr/bin/env bash
# cpack makes the Debian package from the build tree; it is unpacked into a scratch root
# (not installed) and the programs run from there.
#   deb_package.sh BINARY_DIR WORK_DIR
set -euo pipefail
binary_dir=$1
work=$2
command -v dpkg-shlibdeps > /dev/null || { echo "deb_package: dpkg-shlibdeps (dpkg-dev) is not installed"; exit 77; }
fail() { echo "deb_package: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
(cd "$binary_dir" && cpack -G DEB -B "$work" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/glyphcrate_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single glyphcrate_*.deb in $work"
deb=${debs[0]}
[[ $(basename "$deb") =~ ^glyphcrate_[0-9.]+_$(dpkg --print-architecture)\.deb$ ]] || fail "badly named: $deb"

# The dependencies come from the binaries.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libpng16-16 libqt6widgets6; do
  grep -q "\\b$library\\b" <<< "$depends" || fail "Depends lacks $library: $depends"
done

root=$work/root
dpkg -x "$deb" "$root"
share=$root/usr/share
for file in usr/bin/glyphcrate usr/bin/glyphcrate-cli \
            usr/share/glyphcrate/SHELL32.dll usr/share/glyphcrate/glyphcrate.ico usr/share/glyphcrate/Readme.rtf \
            usr/share/glyphcrate/translations/glyphcrate_en.qm \
            usr/share/applications/glyphcrate.desktop usr/share/metainfo/org.example.glyphcrate.metainfo.xml \
            usr/share/mime/packages/glyphcrate.xml usr/share/man/man1/glyphcrate.1.gz \
            usr/share/man/man1/glyphcrate-cli.1.gz usr/share/doc/glyphcrate/copyright \
            usr/share/bash-completion/completions/{glyphcrate,glyphcrate-cli} \
            usr/share/zsh/vendor-completions/{_glyphcrate,_glyphcrate-cli} \
            usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/glyphcrate.png; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done
# The window's English texts, as lrelease made them for the build's program.
cmp -s "$root/usr/share/glyphcrate/translations/glyphcrate_en.qm" "$binary_dir/data/translations/glyphcrate_en.qm" ||
  fail "the package's English texts differ from the build's"
if [ -x "$binary_dir/glyphcrate-thumbnailer" ]; then
  [ -x "$root/usr/bin/glyphcrate-thumbnailer" ] || fail "the package lacks the thumbnailer"
  for file in usr/share/bash-completion/completions/glyphcrate-thumbnailer \
              usr/share/zsh/vendor-completions/_glyphcrate-thumbnailer; do
    [ -f "$root/$file" ] || fail "the package lacks /$file"
  done
fi

# The installed tool, run from the scratch root, reads the installed sample module as the
# build's own tool does.
cli=$root/usr/bin/glyphcrate-cli
"$cli" --version | grep -q '^glyphcrate-cli [0-9]' || fail "glyphcrate-cli --version"
"$cli" list "$share/glyphcrate/SHELL32.dll" > "$work/installed.txt" || fail "the installed glyphcrate-cli fails"
"$binary_dir/glyphcrate-cli" list "$share/glyphcrate/SHELL32.dll" > "$work/built.txt"
[ -s "$work/installed.txt" ] || fail "the installed sample module shows no picture"
cmp -s "$work/installed.txt" "$work/built.txt" || fail "the installed tool lists the sample differently"
# The installed completion is the one in the tree.
cmp -s "$share/bash-completion/completions/glyphcrate-cli" "$(dirname "$0")/../../data/completions/glyphcrate-cli.bash" ||
  fail "the installed bash completion of glyphcrate-cli differs from data/completions"
"$cli" list --json --filter standard "$share/glyphcrate/SHELL32.dll" | grep -q '"group":128' ||
  fail "list --json does not show group 128"
env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/glyphcrate" --version | grep -q '^Qt 6' || fail "glyphcrate --version"
echo "deb_package: $(basename "$deb"), $(wc -l < "$work/installed.txt") pictures listed from the scratch root"
