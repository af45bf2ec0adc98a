# Sourced by the scripts that run tests as on a machine without tmux.
#   link_all_but_tmux FOLDER
# fills the folder with links to every command on the PATH but tmux, so that PATH=FOLDER finds
# everything this machine has except tmux.
link_all_but_tmux() {
  local bin=$1 dir command name
  local -a dirs
  IFS=: read -ra dirs <<<"$PATH"
  for dir in "${dirs[@]}"; do
    [ -d "$dir" ] || continue
    for command in "$dir"/*; do
      # An empty folder's glob comes back as itself: it names no command.
      [ -e "$command" ] || [ -L "$command" ] || continue
      name=${command##*/}
      [ "$name" = tmux ] || [ -e "$bin/$name" ] || ln -s "$command" "$bin/$name"
    done
  done
  if PATH=$bin command -v tmux >/dev/null; then
    echo "tmux is still on the PATH"
    return 1
  fi
}
