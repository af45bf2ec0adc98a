#!/usr/bin/env bash
# The installed cardvale command: the folder it plays in, the one it makes, the line it prints
# when it cannot, a whole game played in the player's own folder (in tmux), and games with the
# game installed for the player alone.
#   launcher_test.sh SOURCE_DIR BUILD_DIR folders|game|user_install
set -euo pipefail
source_dir=$1
build_dir=$2
what=$3
source "$(dirname "$0")/support/leftovers.sh"
work=$(mktemp -d -t cardvale-launcher.XXXXXX)
remove_when_done "$work" "$work/tmux"
# Everyone may look in, so that another user can run the installed programs.
chmod 755 "$work"

DESTDIR="$work/stage" cmake --install "$build_dir" --prefix /cardvale >/dev/null
root=$work/stage/cardvale
command=$root/bin/cardvale
template=$root/share/cardvale/template/CARDVALE.HST
fail() { echo "$*"; exit 1; }

# Runs the command without a terminal in folder $1, with the environment after it and the
# arguments after a --; the game program it starts then ends at once with status 2. Sets status,
# out and err.
play() {
  local folder=$1
  local -a settings=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1") && shift; done
  [ $# -eq 0 ] || shift
  status=0
  (cd "$folder" && env -i PATH="$PATH" "${settings[@]}" "$command" "$@" </dev/null >"$work/out" \
    2>"$work/err") || status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
# The game program ran: it found no terminal.
expect_game_ran() {
  [ "$status" -eq 2 ] && [ "$err" = "cardvale: standard input is not a terminal" ] ||
    fail "$1: status $status, stderr: $err"
}
# The command stopped before the game, with one line on standard error starting as given.
expect_refused() {
  [ "$status" -eq 4 ] || fail "$1: status $status, stderr: $err"
  [ -z "$out" ] && [ "$(wc -l <"$work/err")" -eq 1 ] && [[ $err == "cardvale: $2"* ]] ||
    fail "$1: stdout: $out, stderr: $err"
}

if [ "$what" = folders ]; then
  mkdir "$work/elsewhere"

  # A first start makes the player's folder, private, with a copy of the template.
  home=$work/home1
  mkdir "$home"
  play "$work/elsewhere" HOME="$home"
  expect_game_ran "first start"
  cmp "$home/.local/share/cardvale/CARDVALE.HST" "$template"
  for folder in .local .local/share .local/share/cardvale; do
    [ "$(stat -c %a "$home/$folder")" = 700 ] || fail "$folder: mode $(stat -c %a "$home/$folder")"
  done
  [ -z "$(ls "$work/elsewhere")" ] || fail "the start folder got $(ls "$work/elsewhere")"

  # Later starts keep the player's score file as it is.
  printf 'played\r\n' >"$home/.local/share/cardvale/CARDVALE.HST"
  play "$work/elsewhere" HOME="$home"
  expect_game_ran "second start"
  [ "$(cat "$home/.local/share/cardvale/CARDVALE.HST")" = $'played\r' ] || fail "score file replaced"
  # ... and copy the template again when it has gone.
  rm "$home/.local/share/cardvale/CARDVALE.HST"
  play "$work/elsewhere" HOME="$home"
  expect_game_ran "start after the score file went"
  cmp "$home/.local/share/cardvale/CARDVALE.HST" "$template"

  # XDG_DATA_HOME, when a full path, holds the folder; a relative one is ignored.
  home=$work/home2
  mkdir "$home"
  play "$work/elsewhere" HOME="$home" XDG_DATA_HOME="$work/data"
  expect_game_ran "XDG_DATA_HOME"
  cmp "$work/data/cardvale/CARDVALE.HST" "$template"
  [ ! -e "$home/.local" ] || fail "XDG_DATA_HOME set, yet $home/.local was made"
  play "$work/elsewhere" HOME="$home" XDG_DATA_HOME=relative
  expect_game_ran "relative XDG_DATA_HOME"
  cmp "$home/.local/share/cardvale/CARDVALE.HST" "$template"
  [ ! -e "$work/elsewhere/relative" ] || fail "a relative XDG_DATA_HOME was used"

  # A start folder that holds a score file is played in; no folder is made.
  home=$work/home3
  mkdir "$home" "$work/table"
  cp "$template" "$work/table/CARDVALE.HST"
  play "$work/table" HOME="$home"
  expect_game_ran "folder with a score file"
  [ ! -e "$home/.local" ] || fail "a folder was made beside a score file"
  # A folder or a dangling link of that name is no score file: the player's folder is played in.
  mkdir -p "$work/folder-named/CARDVALE.HST" "$work/dangling"
  ln -s "$work/nothing" "$work/dangling/CARDVALE.HST"
  planted=dangling
  if [ "$(id -u)" -eq 0 ]; then
    # Another user's link in a folder of the player's, to a real score file.
    mkdir "$work/planted"
    ln -s "$work/table/CARDVALE.HST" "$work/planted/CARDVALE.HST"
    chown -h nobody "$work/planted/CARDVALE.HST"
    planted="dangling planted"
  fi
  for start in folder-named $planted; do
    home=$work/home-$start
    mkdir "$home"
    play "$work/$start" HOME="$home"
    expect_game_ran "start folder whose score file is $start"
    cmp "$home/.local/share/cardvale/CARDVALE.HST" "$template"
  done

  # A moved installation still finds its game program and template.
  mv "$work/stage/cardvale" "$work/stage/moved"
  command=$work/stage/moved/bin/cardvale
  moved_template=$work/stage/moved/share/cardvale/template/CARDVALE.HST
  "$command" --help | grep -qF "$moved_template" ||
    fail "--help of a moved installation: $("$command" --help)"
  home=$work/home4
  mkdir "$home"
  play "$work/elsewhere" HOME="$home"
  expect_game_ran "moved installation"
  cmp "$home/.local/share/cardvale/CARDVALE.HST" "$moved_template"

  # When there is no folder to be had, one line says why, and nothing is left half made.
  touch "$work/file"
  cases=(
    "XDG_DATA_HOME under a file|cannot make the game folder $work/file/cardvale|XDG_DATA_HOME=$work/file"
    "no HOME|there is no folder to play in|"
    "relative HOME|there is no folder to play in|HOME=relative"
    "escape sequences in XDG_DATA_HOME|cannot make the game folder $work/file/?[31m?x/cardvale|XDG_DATA_HOME=$work/file/"$'\e[31m\xc2\x9bx'
  )
  for case in "${cases[@]}"; do
    IFS='|' read -r name message setting <<<"$case"
    play "$work/elsewhere" ${setting:+"$setting"}
    expect_refused "$name" "$message"
  done
  # --shared, on a machine without the shared table.
  if [ -e /var/games/cardvale ] || getent group cardvale >/dev/null; then
    echo "skipped: this machine has a shared table: cardvale --shared without one is not tested"
  else
    play "$work/elsewhere" HOME="$work/home-shared" -- --shared
    expect_refused "--shared without a shared table" "there is no shared table on this machine: \
ask the administrator to set up /var/games/cardvale for group cardvale (man 6 cardvale says how)"
    [ ! -e "$work/home-shared" ] || fail "--shared made $work/home-shared"
  fi
  mv "$moved_template" "$work/template"
  play "$work/elsewhere" HOME="$work/home5"
  expect_refused "no template" \
    "cannot read the score-file template $moved_template: No such file"
  # The template is looked at before the folder is made: none is left behind.
  [ ! -e "$work/home5" ] || fail "without a template, $work/home5 was made: $(ls -AR "$work/home5")"
  mkdir "$work/home5"
  : >"$moved_template"
  play "$work/elsewhere" HOME="$work/home5"
  expect_refused "empty template" \
    "the score-file template $moved_template is empty"
  [ -z "$(ls -A "$work/home5")" ] || fail "with an empty template, the home got $(ls -A "$work/home5")"
  mv "$work/template" "$moved_template"

  # A home whose folder may not be written, as a user who is not its owner (or, run by a user,
  # one without write permission).
  mkdir "$work/locked"
  if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  else
    chmod 555 "$work/locked"
    as_user=()
  fi
  if "${as_user[@]}" test -x "$command"; then
    status=0
    (cd / && "${as_user[@]}" env -i PATH="$PATH" HOME="$work/locked" "$command" </dev/null \
      >"$work/out" 2>"$work/err") || status=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    expect_refused "home not writable" "cannot make the game folder $work/locked/.local/share/cardvale: Permission denied"
  else
    echo "skipped: nobody cannot reach $work (set TMPDIR to a folder others may enter): home not writable is not tested"
  fi
  echo "the command's folders: ok"
  exit 0
fi

if ! command -v tmux >/dev/null; then
  echo "skipped: tmux is not installed: the games through the command are not tested"
  exit 77
fi
source "$(dirname "$0")/support/tmux_games.sh"

if [ "$what" = tmux_locale ]; then
  # A player in a stock login (no LANG) who starts tmux sees each glyph of the game, the title's
  # rows of shades among them, as an underscore; started as the README and the manual say,
  # tmux -u or LANG=C.UTF-8 tmux, it shows them. The player's tmux runs in a pane of the test's.
  outer() { env -u TMUX LANG=C.UTF-8 tmux -f /dev/null -S "$work/tmux" "$@"; }
  for case in "a stock login|" "tmux -u|-u" "LANG=C.UTF-8 tmux|LANG=C.UTF-8"; do
    IFS='|' read -r label how <<<"$case"
    player=(env -i PATH="$PATH" TERM=xterm-256color)
    case $how in
      -u) player+=(tmux -u) ;;
      LANG=*) player+=("$how" tmux) ;;
      *) player+=(tmux) ;;
    esac
    # The player's tmux server ends with its game, which a timeout ends should the test be killed.
    player+=(-f /dev/null -S "$work/player-tmux" new-session
      "cd '$work' && exec timeout 60 '$root/libexec/cardvale/cardvale'")
    outer new-session -d -x 80 -y 25 "$(printf '%q ' "${player[@]}")"
    for _ in $(seq 100); do
      [[ $(outer capture-pane -p | sed -n 4p) == *"Cardvale  v 1.08"* ]] && break
      sleep 0.05
    done
    row=$(outer capture-pane -p | head -n 1)
    env -u TMUX tmux -S "$work/player-tmux" kill-server 2>/dev/null || true
    outer kill-server 2>/dev/null || true
    if [ -z "$how" ]; then
      [[ $row =~ ^_+$ ]] || fail "$label: the title's first row is not underscores: $row"
    else
      [[ $row != *_* && $(LC_ALL=C grep -c $'[\x80-\xff]' <<<"$row") = 1 ]] ||
        fail "$label: the title's first row is: $row"
    fi
  done
  echo "tmux in a stock login, and with tmux -u or LANG=C.UTF-8: ok"
  exit 0
fi

if [ "$what" = game ]; then
  # A whole automatic game through the command, started in a folder without a score file: the
  # game program runs in the player's folder and records the game there, with the strategy file.
  home=$work/home
  mkdir "$home" "$work/elsewhere"
  start_game game "$work/elsewhere" env -i PATH="$PATH" TERM=xterm-256color LANG=C.UTF-8 \
    HOME="$home" "$command"
  automatic_game game Ann mine
  shell=$(tmux_ display -p -t games:game '#{pane_pid}')
  game=$(cat "/proc/$shell/task/$shell/children")
  game=${game%% *}
  [ "$(readlink "/proc/$game/cwd")" = "$home/.local/share/cardvale" ] ||
    fail "the game plays in $(readlink "/proc/$game/cwd")"
  [ "$(readlink "/proc/$game/exe")" = "$root/libexec/cardvale/cardvale" ] ||
    fail "the game program is $(readlink "/proc/$game/exe")"
  finish_game game
  status=$(cat "$work/game.status")
  [ "$status" = 0 ] || fail "the game ended with status $status"
  folder=$home/.local/share/cardvale
  [ "$(head -n 1 "$folder/CARDVALE.HST")" = $' 1 \r' ] ||
    fail "the score file does not count the game: $(head -n 2 "$folder/CARDVALE.HST")"
  test -f "$folder/MINE.KST" || fail "no strategy file in $folder: $(ls "$folder")"
  [ -z "$(ls "$work/elsewhere")" ] || fail "the start folder got $(ls "$work/elsewhere")"
  echo "a game through the command: ok"
  exit 0
fi

# make install with PREFIX=~/.local, where share/cardvale is also the player's game folder: two
# games, a second make install and make uninstall leave the player's table with both games.
home=$work/home
mkdir "$home" "$work/elsewhere"
as_player=(env -i PATH="$PATH" TERM=xterm-256color LANG=C.UTF-8 HOME="$home")
"${as_player[@]}" make -s -C "$source_dir" install BUILD="$build_dir" PREFIX="$home/.local" \
  >/dev/null
table=$home/.local/share/cardvale/CARDVALE.HST
games_played() { sed -n '1s/^ *\([0-9]*\) *\r$/\1/p' "$table"; }
for game in 1 2; do
  start_game "game$game" "$work/elsewhere" "${as_player[@]}" "$home/.local/bin/cardvale"
  automatic_game "game$game" "Player $game" "mine$game"
  finish_game "game$game"
  status=$(cat "$work/game$game.status")
  [ "$status" = 0 ] || fail "game $game ended with status $status"
  [ "$(games_played)" = "$game" ] || fail "after game $game the table counts $(games_played) games"
done
"${as_player[@]}" make -s -C "$source_dir" install BUILD="$build_dir" PREFIX="$home/.local" \
  >/dev/null
[ "$(games_played)" = 2 ] || fail "after make install again the table counts $(games_played) games"
# The template is the shipped one still.
cmp "$home/.local/share/cardvale/template/CARDVALE.HST" "$source_dir/data/CARDVALE.HST"
# The template's folder is no folder to play in.
status=0
(cd "$home/.local/share/cardvale/template" && "${as_player[@]}" "$home/.local/bin/cardvale" \
  </dev/null >/dev/null 2>"$work/err") || status=$?
[ "$status" -eq 4 ] && grep -q "is the score-file template" "$work/err" ||
  fail "started in the template's folder: status $status, $(cat "$work/err")"
"${as_player[@]}" make -s -C "$source_dir" uninstall BUILD="$build_dir" >/dev/null
[ "$(games_played)" = 2 ] || fail "after make uninstall the table counts $(games_played) games"
left=$(cd "$home/.local" && find . -type f | LC_ALL=C sort)
[ "$left" = "./share/cardvale/CARDVALE.HST
./share/cardvale/MINE1.KST
./share/cardvale/MINE2.KST" ] || fail "left after make uninstall:"$'\n'"$left"
# An install from before the template had a folder of its own listed the table as the template:
# its make uninstall keeps the table, saying so.
echo "$table" >"$build_dir/install_manifest.txt"
out=$("${as_player[@]}" make -s -C "$source_dir" uninstall BUILD="$build_dir")
[ "$(games_played)" = 2 ] && [ "$out" = "$table is kept: it is no longer the template, but a table" ] ||
  fail "make uninstall of an older install: $out; the table counts $(games_played) games"
echo "make install for the player alone, two games, again and uninstall: ok"
