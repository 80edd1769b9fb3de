#!/usr/bin/env bash
# The window's English catalogue is complete and current: every text has a translation (none
# unfinished, none empty), a translation keeps what the program relies on (its %1 to %9, the
# shortcut after a tab, a file filter's patterns), and lupdate over today's sources finds
# nothing to add or drop.
#   catalogue.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
catalogue=$source_dir/data/translations/glyphcrate_en.ts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$catalogue" << 'PYTHON'
import re
import sys
import xml.etree.ElementTree as ET

problems = []
messages = 0
for context in ET.parse(sys.argv[1]).getroot().iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        messages += 1
        source = message.findtext("source") or ""
        node = message.find("translation")
        english = (node.text or "") if node is not None else ""
        where = f"{name}: {source!r}"
        if node is None or node.get("type") in ("unfinished", "vanished", "obsolete"):
            kind = node.get("type") if node is not None else "missing"
            problems.append(f"{where}: not translated ({kind})")
            continue
        if not english.strip():
            problems.append(f"{where}: empty translation")
            continue
        if sorted(re.findall(r"%[1-9]", source)) != sorted(re.findall(r"%[1-9]", english)):
            problems.append(f"{where}: the arguments differ in {english!r}")
        if source.partition("\t")[2] != english.partition("\t")[2]:
            problems.append(f"{where}: the shortcut differs in {english!r}")
        if source.endswith("||"):
            # "description|patterns|...||": the patterns stay, only the descriptions change.
            if source.split("|")[1::2] != english.split("|")[1::2]:
                problems.append(f"{where}: the filter's patterns differ in {english!r}")
if messages == 0:
    problems.append("the catalogue holds no texts")
for problem in problems:
    print("catalogue:", problem)
sys.exit(1 if problems else 0)
PYTHON

# lupdate over the sources changes nothing in a copy of the catalogue.
cp "$catalogue" "$work/current.ts"
bash "$source_dir/tools/update-translations.sh" "$work/current.ts"
if ! diff -u "$catalogue" "$work/current.ts"; then
  echo "catalogue: not current with the sources; run tools/update-translations.sh and translate what it adds"
  exit 1
fi
