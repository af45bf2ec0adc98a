#!/usr/bin/env bash
# Runs each fuzz target for the given seconds, starting from its seed corpus in fuzz/corpus/.
# New inputs go to a scratch copy, so the committed seeds stay small. Any crash, sanitizer
# report, timeout or difference from a reference fails the run.
# Usage: fuzz/run.sh BUILD_DIR SECONDS TARGET...
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d -t cardvale-fuzz.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
for target in "$@"; do
  name=${target#fuzz_}
  mkdir -p "$scratch/$name" "$scratch/artifacts-$name"
  cp -r "$here/corpus/$name/." "$scratch/$name/"
  echo "== $target for ${seconds}s"
  # Only the summary lines are shown; the fuzzer's own status decides (grep finding none is fine).
  status=0
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -print_final_stats=1 -artifact_prefix="$scratch/artifacts-$name/" \
    "$scratch/$name" 2>&1 |
    { grep -E '^(Done|stat::number_of_executed_units|==|SUMMARY|ERROR)|Test unit written' || true; } ||
    status=$?
  if compgen -G "$scratch/artifacts-$name/*" >/dev/null; then
    mkdir -p "$build/fuzz-failures"
    cp "$scratch/artifacts-$name/"* "$build/fuzz-failures/"
    echo "$target failed; the input is kept in $build/fuzz-failures/" >&2
    exit 1
  fi
  if [ "$status" -ne 0 ]; then
    echo "$target ended with status $status" >&2
    exit 1
  fi
done
