#!/usr/bin/env bash
# lintian reports no error on the package that deb_package.sh made; warnings are shown.
#   deb_lintian.sh WORK_DIR
set -euo pipefail
work=$1
command -v lintian > /dev/null || { echo "deb_lintian: lintian is not installed"; exit 77; }
debs=("$work"/glyphcrate_*.deb)
[ -f "${debs[0]}" ] || { echo "deb_lintian: no package in $work" >&2; exit 1; }
status=0
report=$(lintian --fail-on error --tag-display-limit 0 "${debs[0]}" 2>&1) || status=$?
grep -v 'root privileges' <<< "$report" || true
exit $status
