#!/usr/bin/env bash
# Prints, after a ctest run, why each skipped test skipped: the line its GoogleTest skip gave.
#   scripts/test-skips.sh [BUILD_DIR]
# ctest lists skipped tests by name only; the reason is in the log of the last run.
set -euo pipefail
log="${1:-build}/Testing/Temporary/LastTest.log"
[[ -f "$log" ]] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); next }
  /: Skipped$/ { if ((getline reason) > 0) { if (reason == "") reason = "(no reason given)"; print "skipped: " name ": " reason } }
' "$log"
