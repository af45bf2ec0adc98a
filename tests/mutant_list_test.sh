#!/bin/sh
# The mutants' list against the tree: each mutant's text is found exactly once in its file.
#   mutant_list_test.sh SOURCE_DIR
if ! command -v python3 >/dev/null; then
  echo "skipped: python3 is not installed: the mutants' list is not checked"
  exit 77
fi
exec python3 "$1/tools/mutants.py" --check
