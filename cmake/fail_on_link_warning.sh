#!/bin/sh
# Runs a link command and fails it when the linker warns that a name in the list of functions
# that never wait matches nothing: a function renamed or inlined away would otherwise go back,
# unseen, to carrying the bookkeeping of a suspended game. The output is removed on failure so
# that the next build links again.
output=
previous=
for argument in "$@"; do
  [ "$previous" = "-o" ] && output=$argument
  previous=$argument
done
log=$("$@" 2>&1)
status=$?
[ -n "$log" ] && printf '%s\n' "$log" >&2
if [ "$status" -eq 0 ] && printf '%s\n' "$log" | grep -q 'list contained a non-existing function name'; then
  echo "error: a name in cmake/web_functions_that_never_wait.txt matches no function" >&2
  status=1
fi
[ "$status" -ne 0 ] && [ -n "$output" ] && rm -f "$output" "${output%.js}.wasm"
exit "$status"
