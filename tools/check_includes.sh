#!/usr/bin/env bash
# The includes that would step round the layers' walls: none climbs out of its folder (..), in
# quotes or in angle brackets, and every include of the game's own sources names its layer first
# (core/, ui/, ...), so that it is found through the layer's include root and not beside the
# including file.
#   check_includes.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 2
layers='core|platform|ui|records|engine|strategy|app|launcher|lab'
# The build's generated headers, found through the app layer's root.
generated='version\.h|install_paths\.h'
found=0
while IFS= read -r hit; do
  echo "$hit: an include climbs out of its folder (name the layer: \"engine/...\")"
  found=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[^"]*|<[^>]*)\.\.' \
  src tests bench tools fuzz 2>/dev/null)
while IFS= read -r hit; do
  echo "$hit: an include of the game's sources that names no layer"
  found=1
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src 2>/dev/null |
  grep -v '\.\.' | grep -vE "#[[:space:]]*include[[:space:]]*\"(($layers)/|($generated)\")")
exit "$found"
