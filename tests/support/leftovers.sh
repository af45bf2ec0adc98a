# Sourced by the test scripts. What a script leaves must go when it ends, however it ends: a
# script stopped by ctest's timeout is killed, and its EXIT trap never runs.
#   remove_when_done FOLDER [TMUX_SOCKET]
# removes the folder, after stopping the tmux server on the socket, when the script exits, and
# should it be killed, a watcher outside its session does so once the script has gone.
remove_when_done() {
  local folder=$1 socket=${2:-}
  # shellcheck disable=SC2064 # the names are fixed now
  trap "stop_and_remove '$folder' '$socket'" EXIT
  setsid -f sh -c 'trap "" HUP INT TERM
    while kill -0 "$0" 2>/dev/null; do sleep 1; done
    if [ -n "$2" ] && [ -S "$2" ]; then tmux -S "$2" kill-server; fi
    rm -rf "$1"' "$$" "$folder" "$socket" </dev/null >/dev/null 2>&1
}

stop_and_remove() {
  if [ -n "$2" ] && [ -S "$2" ]; then env -u TMUX tmux -S "$2" kill-server 2>/dev/null || true; fi
  rm -rf "$1"
}
