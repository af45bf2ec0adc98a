#!/usr/bin/env bash
# The layers' walls hold in the tree, and each check refuses a breach planted in a copy:
#   layer_wall_test.sh SOURCE_DIR BUILD_DIR CXX includes
# an include that climbs, in quotes or in angle brackets, or that names no layer;
#   layer_wall_test.sh SOURCE_DIR BUILD_DIR CXX symbols
# a layer's library that uses a function of a higher layer declared by hand.
set -uo pipefail
source_dir=$1 build_dir=$2 cxx=$3 part=$4
source "$(dirname "$0")/support/leftovers.sh"

# Runs a check that must refuse (expect_refused WHAT EXPECTED COMMAND...), and finds that it says
# the lines of EXPECTED, in any order, and nothing else.
expect_refused() {
  local what=$1 expected=$2 out status=0
  shift 2
  out=$("$@" 2>&1) || status=$?
  if [ "$status" -eq 0 ]; then
    echo "$what: the check let it pass"
    exit 1
  fi
  if [ "$(sort <<<"$out")" != "$(sort <<<"$expected")" ]; then
    echo "$what: the check said"
    echo "$out"
    echo "where it should have said"
    echo "$expected"
    exit 1
  fi
  echo "$what: refused, as planted"
}

case $part in
includes)
  "$source_dir/tools/check_includes.sh" "$source_dir" || exit 1
  work=$(mktemp -d -t cardvale-layer-wall.XXXXXX)
  remove_when_done "$work"
  mkdir -p "$work/src/records" "$work/src/engine"
  printf '#include <vector>\n#include <../ui/ui/suit.h>\n#include "core/run_error.h"\n' \
    >"$work/src/records/score_file.cpp"
  printf '#include "../ui/suit.h"\n#include "suit.h"\n#include "engine/shoe.h"\n' \
    >"$work/src/engine/settlement.cpp"
  climbs=': an include climbs out of its folder (name the layer: "engine/...")'
  expected="src/records/score_file.cpp:2:#include <../ui/ui/suit.h>$climbs
src/engine/settlement.cpp:1:#include \"../ui/suit.h\"$climbs
src/engine/settlement.cpp:2:#include \"suit.h\": an include of the game's sources that names no layer"
  expect_refused "planted includes" "$expected" "$source_dir/tools/check_includes.sh" "$work"
  ;;
symbols)
  for command in nm ar c++filt; do
    command -v "$command" >/dev/null ||
      { echo "skipped: $command is not installed (binutils): the layers' symbols are not listed"; exit 77; }
  done
  listing=$build_dir/layer_libraries.txt
  "$source_dir/tools/check_layer_symbols.sh" "$listing" || exit 1
  work=$(mktemp -d -t cardvale-layer-wall.XXXXXX)
  remove_when_done "$work"
  # The engine's library with one more file: a function of the app, declared by hand and called,
  # beside a function of the console, below the engine, used the same way.
  cat >"$work/settlement_breach.cpp" <<'EOF'
#include "ui/console.h"
namespace cardvale {
struct Game;
void showSummary(Game& game);
void settleAndSum(Game& game, Console& console) {
  console.clearScreen();
  showSummary(game);
}
}  // namespace cardvale
EOF
  "$cxx" -std=c++20 -I "$build_dir/layers/ui" -I "$build_dir/layers/platform" \
    -I "$build_dir/layers/core" -c "$work/settlement_breach.cpp" -o "$work/settlement_breach.o" ||
    exit 1
  engine=$(awk '$1 == "cardvale_engine" { print $2 }' "$listing")
  cp "$engine" "$work/libcardvale_engine.a" && ar q "$work/libcardvale_engine.a" "$work/settlement_breach.o" ||
    exit 1
  awk -v copy="$work/libcardvale_engine.a" '$1 == "cardvale_engine" { $2 = copy } { print }' \
    "$listing" >"$work/layer_libraries.txt"
  expected="engine: uses cardvale::showSummary(cardvale::Game&), which neither it nor a layer below defines"
  expect_refused "a hand-declared function" "$expected" \
    "$source_dir/tools/check_layer_symbols.sh" "$work/layer_libraries.txt"
  ;;
*)
  echo "layer_wall_test.sh: no part $part"
  exit 2
  ;;
esac
