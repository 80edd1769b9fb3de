#!/usr/bin/env bash
# Brings the window's English catalogue up to date with the texts the sources mark: new texts
# are added (untranslated, for a translator to fill in), texts no longer in the sources are
# dropped. The core marks its texts with GLYPH_TRANSLATE_NOOP (commands/translatable.h), which
# lupdate is told to read as QT_TRANSLATE_NOOP.
#   tools/update-translations.sh [CATALOGUE]   (default data/translations/glyphcrate_en.ts)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
catalogue=${1:-$root/data/translations/glyphcrate_en.ts}
lupdate=$(command -v lupdate || true)
[ -n "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || { echo "update-translations: lupdate is missing (package qt6-l10n-tools)" >&2; exit 1; }
cd "$root"
"$lupdate" -silent -no-obsolete -locations none -source-language zh_CN -target-language en \
  -tr-function-alias QT_TRANSLATE_NOOP+=GLYPH_TRANSLATE_NOOP \
  -extensions cpp,h src -ts "$catalogue"
