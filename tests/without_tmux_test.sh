#!/usr/bin/env bash
# On a machine without tmux the tests that play the game in a tmux pane are skipped, each with
# the reason, and none fails: here the test programs run with a PATH that holds every command of
# this machine but tmux.
#   without_tmux_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1
source "$(dirname "$0")/support/leftovers.sh"
source "$(dirname "$0")/support/without_tmux.sh"
bin=$(mktemp -d -t cardvale-no-tmux.XXXXXX)
remove_when_done "$bin"
link_all_but_tmux "$bin"

# The programs and their tests that need tmux.
cases=(
  "terminal_tests PtyTest.*:PtyGameTest.*"
  "faults_tests TerminalFaultsTest.*:SaveLayoutsTest.*:SaveLayoutsAsUsersTest.*"
  "app_tests Terminals/TerminalTypesTest.*"
)
for case in "${cases[@]}"; do
  read -r program filter <<<"$case"
  status=0
  out=$(PATH=$bin "$build_dir/tests/$program" --gtest_filter="$filter" 2>&1) || status=$?
  ran=$(grep -c '^\[ RUN      \]' <<<"$out" || true)
  skipped=$(grep -c '^\[  SKIPPED \] .* ([0-9]* ms)$' <<<"$out" || true)
  reasons=$(grep -c 'tmux is not installed' <<<"$out" || true)
  if [ "$status" -ne 0 ] || [ "$ran" -eq 0 ] || [ "$skipped" -ne "$ran" ] ||
    [ "$reasons" -ne "$ran" ]; then
    echo "$program --gtest_filter=$filter without tmux: status $status, $ran run, $skipped skipped, $reasons reasons"
    echo "$out"
    exit 1
  fi
  echo "$program: $ran tests skipped without tmux"
done

# A test of the real terminal that needs no tmux still runs.
PATH=$bin "$build_dir/tests/terminal_tests" --gtest_filter='NoTerminal.*' | grep -q '^\[  PASSED  \] 1 test'
