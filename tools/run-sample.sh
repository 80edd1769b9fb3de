#!/usr/bin/env bash
# Installs what building and running the window needs (nothing for the tests), builds the
# programs and the sample module, and starts the Glyphcrate window on the sample module,
# build/data/SHELL32.dll (the project's own art). Without a display it says how to start the
# window and lists the sample's pictures on the terminal instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh run
bash tools/build.sh programs
sample=build/data/SHELL32.dll
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/glyphcrate "$sample"
fi
cat >&2 << MESSAGE
run-sample: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open.
  On a desktop:            build/glyphcrate $sample
  Without one, virtually:  xvfb-run -a build/glyphcrate $sample   (xvfb: tools/setup.sh test installs it)
Here is what the window would show, listed by glyphcrate-cli:
MESSAGE
exec build/glyphcrate-cli list "$sample"
