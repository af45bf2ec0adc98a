# Sourced by the test scripts that play whole games through the installed command, each in a
# tmux window of its own, 80x25. Needs $work, the test's folder (the server listens there and
# goes with it), and fail.
#   start_game NAME FOLDER COMMAND...  starts the command in FOLDER in the window NAME; its exit
#                                      status goes to $work/NAME.status
#   answer NAME TEXT KEYS...           types the keys once the window shows the text
#   automatic_game NAME PLAYER STRATEGY  answers a whole automatic game of three hands, up to the
#                                      summary, saving a new strategy as STRATEGY
#   finish_game NAME                   goes on from the summary to the end; the status is then in
#                                      $work/NAME.status
#   end_game NAME                      the same, once Enter has been typed on the summary
tmux_() { env -u TMUX tmux -f /dev/null -S "$work/tmux" "$@"; }

start_game() {
  local name=$1 folder=$2 word
  shift 2
  {
    printf 'cd %q\n' "$folder"
    for word in "$@"; do printf '%q ' "$word"; done
    printf '\necho $? >%q\nexec cat >/dev/null\n' "$work/$name.status"
  } >"$work/$name.sh"
  # exec: the script is the pane's process, whatever shell the user logs in with.
  if tmux_ has-session -t games 2>/dev/null; then
    tmux_ new-window -d -t games: -n "$name" "exec bash '$work/$name.sh'"
  else
    tmux_ new-session -d -s games -n "$name" -x 80 -y 25 "exec bash '$work/$name.sh'"
  fi
}

answer() {
  local name=$1 text=$2
  shift 2
  for _ in $(seq 200); do
    if tmux_ capture-pane -p -t "games:$name" | grep -qF -- "$text"; then
      tmux_ send-keys -t "games:$name" "$@"
      return
    fi
    sleep 0.05
  done
  fail "$name: the screen does not show \"$text\": $(tmux_ capture-pane -p -t "games:$name")"
}

automatic_game() {
  local name=$1 player=$2 strategy=$3 value
  answer "$name" " Press Enter to continue" Enter
  answer "$name" " Enter your name:" "$player" Enter
  answer "$name" "(£20-£1,000) £" 100 Enter
  answer "$name" "(£5-£25) £" 5 Enter
  answer "$name" "test an automatic strategy (2)?" 2 Enter
  answer "$name" "Yes (Y) or No (N) ?" n Enter
  answer "$name" "how many hands do you want to play at most?" 3 Enter
  answer "$name" "at what level of chips will you walk away £" 1000 Enter
  for value in 2 3 4 5 6 7 8 9 10 11; do
    answer "$name" "worth $value then stand at" 17 Enter
  done
  answer "$name" "save this strategy as:" "$strategy" Enter
}

finish_game() {
  answer "$1" "cash in your chips!" Enter
  end_game "$1"
}

end_game() {
  local name=$1
  answer "$name" "High Scores" Enter
  answer "$name" "Press Enter to finish" Enter
  for _ in $(seq 200); do [ -s "$work/$name.status" ] && return; sleep 0.05; done
  fail "$name: the game did not end: $(tmux_ capture-pane -p -t "games:$name")"
}
