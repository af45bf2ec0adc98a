#!/usr/bin/env bash
# Prints why tests were skipped in the last ctest run of a build folder, one line for each
# reason with the number of tests it skipped and the first of them: GoogleTest's skip messages,
# and the lines that the test scripts begin with "skipped: " (a whole script or a part of it).
#   skip_reasons.sh BUILD_DIR
set -uo pipefail
log=$1/Testing/Temporary/LastTest.log
[ -f "$log" ] || exit 0
awk '
  function note(reason) {
    if (!(reason in count)) { order[++reasons] = reason; first[reason] = test }
    count[reason]++
  }
  /^[0-9]+\/[0-9]+ Test: / { test = $3; skipping = 0; reason = ""; next }
  # A GoogleTest skip: "file:line: Skipped", then its message up to the test'"'"'s [  SKIPPED ] line.
  / Skipped$/ && test != "" { skipping = 1; reason = ""; next }
  skipping && /^\[  SKIPPED \]/ { note(reason == "" ? "(no reason given)" : reason); skipping = 0; next }
  skipping { reason = reason (reason == "" ? "" : " ") $0; next }
  /^skipped: / { note(substr($0, 10)) }
  END {
    if (!reasons) exit
    print "Skipped, and why:"
    for (i = 1; i <= reasons; i++) {
      r = order[i]
      if (count[r] == 1) printf "  %s: %s\n", first[r], r
      else printf "  %d tests (%s, ...): %s\n", count[r], first[r], r
    }
  }
' "$log"
