#!/usr/bin/env bash
# As a screen reader meets the window of an English desktop: the program started under
# LANG=en_US.UTF-8 on a real X server, its menus, toolbar buttons and status bar read over
# the accessibility bus (AT-SPI, on a message bus of the test's own). Every name is English,
# and the status bar counts the pictures that glyphcrate-cli lists.
#   english_accessibility.sh <glyphcrate binary> <build folder>
# Exits 77 (skipped) only when Xvfb is not installed.
set -euo pipefail
program=$1
build=$2
module="$build/data/SHELL32.dll"

# The whole test runs on a session bus of its own, ended with it.
if [ -z "${GLYPHCRATE_TEST_SESSION_BUS:-}" ]; then
  command -v dbus-run-session > /dev/null ||
    { echo "FAIL: dbus-run-session is missing (run tools/setup.sh)"; exit 1; }
  GLYPHCRATE_TEST_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

source "$(dirname "$0")/lib/x_session.sh"
[ -f "$module" ] || { echo "FAIL: the sample module $module is missing"; exit 1; }
x_session_begin xdotool
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] ||
  { echo "FAIL: at-spi-bus-launcher is missing (package at-spi2-core; run tools/setup.sh)"; exit 1; }
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2> /dev/null ||
  { echo "FAIL: the AT-SPI bindings are missing (gir1.2-atspi-2.0, python3-gi; run tools/setup.sh)"; exit 1; }

# The accessibility bus, found by the program and the reader through the session bus.
"$launcher" --launch-immediately > "$work/launcher.log" 2>&1 &
launcher_pid=$!
trap 'kill "$launcher_pid" 2> /dev/null || true; x_session_end' EXIT

# The locale of an English desktop, whatever the test's own environment says.
x_session_start_program '^SHELL32\.dll - Glyphcrate$' \
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  "$program" "$module"

counts=$("$build/glyphcrate-cli" list "$module" | cut -f1 | sort | uniq -c |
         awk '{ printf "%s=%s ", $2, $1 }')

/usr/bin/python3 - $counts << 'PYTHON'
import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi

counts = dict(arg.split("=") for arg in sys.argv[1:])
icons, bitmaps = int(counts.get("icons", 0)), int(counts.get("bitmaps", 0))
problems = []


def children(node):
    return [c for c in (node.get_child_at_index(i) for i in range(node.get_child_count())) if c is not None]


def find_application(seconds):
    end = time.time() + seconds
    while time.time() < end:
        for app in children(Atspi.get_desktop(0)):
            if app.get_name() == "Glyphcrate":
                return app
        time.sleep(0.2)
    return None


def first(node, role, depth=0):
    if node.get_role_name() == role:
        return node
    if depth > 6:
        return None
    for child in children(node):
        found = first(child, role, depth + 1)
        if found is not None:
            return found
    return None


def menu_items(node, out):
    for child in children(node):
        if child.get_role_name() == "menu item":
            out.append(child.get_name())
        menu_items(child, out)
    return out


def chinese(text):
    return re.search("[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]", text) is not None


app = find_application(20)
if app is None:
    print("FAIL: no application 'Glyphcrate' on the accessibility bus")
    sys.exit(1)
menu_bar = first(app, "menu bar")
tool_bar = first(app, "tool bar")
status_bar = first(app, "status bar")
if None in (menu_bar, tool_bar, status_bar):
    print("FAIL: the window shows no menu bar, toolbar or status bar to assistive tools")
    sys.exit(1)

top = [child.get_name() for child in children(menu_bar)]
if top != ["File", "Edit", "View", "Help"]:
    problems.append(f"the menu bar reads {top}")
items = menu_items(menu_bar, [])
for expected in ["Open...\tCtrl+O", "Save all icons by group...", "Convert all bitmaps to icons",
                 "Standard icons only", "About Glyphcrate...", "Exit"]:
    if expected not in items:
        problems.append(f"no menu item {expected!r}")
problems += [f"a menu item is not English: {name!r}" for name in items if chinese(name) or not name.strip()]

buttons = [child.get_name() for child in children(tool_bar) if child.get_role_name() == "push button"]
if buttons != ["Open", "Save the selection", "About Glyphcrate"]:
    problems.append(f"the toolbar's buttons read {buttons}")

# The message pane: the summary of what the grid shows, once the first idle time has set it.
summary = f"Showing: all pictures.   Pictures: {icons + bitmaps} ({icons} icons, {bitmaps} bitmaps)"
end = time.time() + 10
while True:
    labels = [child.get_name() for child in children(status_bar) if child.get_role_name() == "label"]
    if summary in labels or time.time() > end:
        break
    time.sleep(0.2)
if summary not in labels:
    problems.append(f"the status bar reads {labels}, not {summary!r}")
problems += [f"a status text is not English: {label!r}" for label in labels if chinese(label)]

for problem in problems:
    print("FAIL:", problem)
sys.exit(1 if problems else 0)
PYTHON
echo "PASS: menus, toolbar and status bar read in English over the accessibility bus"
