# Sourced by the scripts that run tests as on a machine without tmux (or, for make distcheck,
# without git).
#   link_all_but COMMAND FOLDER
# fills the folder with links to every command on the PATH but the one named, so that
# PATH=FOLDER finds everything this machine has except it; link_all_but_tmux FOLDER leaves out
# tmux.
link_all_but() {
  local left_out=$1 bin=$2 dir command name
  local -a dirs
  IFS=: read -ra dirs <<<"$PATH"
  for dir in "${dirs[@]}"; do
    [ -d "$dir" ] || continue
    for command in "$dir"/*; do
      # An empty folder's glob comes back as itself: it names no command.
      [ -e "$command" ] || [ -L "$command" ] || continue
      name=${command##*/}
      [ "$name" = "$left_out" ] || [ -e "$bin/$name" ] || ln -s "$command" "$bin/$name"
    done
  done
  if PATH=$bin command -v "$left_out" >/dev/null; then
    echo "$left_out is still on the PATH"
    return 1
  fi
}

link_all_but_tmux() { link_all_but tmux "$1"; }
