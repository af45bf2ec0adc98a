#!/usr/bin/env bash
# The declarations that would step round the layers' walls: a layer's library may use a symbol of
# the game (cardvale::) only where the layer itself or a layer below it defines it, so that a
# function of a higher layer declared by hand does not link its way through.
#   check_layer_symbols.sh LISTING
# LISTING (the build's layer_libraries.txt) has a line for each layer's library: its name, its
# archive and the libraries it links.
set -uo pipefail
listing=$1
declare -A archive_of links_of
while read -r name archive links; do
  [ -n "$name" ] || continue
  archive_of[$name]=$archive
  links_of[$name]=$links
done <"$listing"

# The layer and every library below it, each once.
below() {
  local -A seen=()
  local pending=("$1") name link
  while ((${#pending[@]})); do
    name=${pending[0]}
    pending=("${pending[@]:1}")
    [ -n "${archive_of[$name]:-}" ] && [ -z "${seen[$name]:-}" ] || continue
    seen[$name]=1
    echo "$name"
    for link in ${links_of[$name]}; do pending+=("$link"); done
  done
}

# The symbols an archive defines, or (with --undefined-only) those it uses without defining. A
# weak reference (w, v) links whether or not anything defines it: a thread-local's init function
# is one, and a variable set at compile time, as the step is, has none to define.
symbols() {
  nm --format=posix "$@" | awk 'NF >= 2 && $2 != "w" && $2 != "v" { print $1 }' | sort -u
}

found=0
for name in $(printf '%s\n' "${!archive_of[@]}" | sort); do
  archive=${archive_of[$name]}
  if [ ! -f "$archive" ]; then
    echo "$name: $archive is not built"
    found=1
    continue
  fi
  defined=$(for library in $(below "$name"); do symbols --defined-only "${archive_of[$library]}"; done |
    sort -u)
  while IFS= read -r symbol; do
    [ -n "$symbol" ] || continue
    demangled=$(c++filt "$symbol")
    case "$demangled" in *cardvale::*) ;; *) continue ;; esac
    echo "${name#cardvale_}: uses $demangled, which neither it nor a layer below defines"
    found=1
  # The game's names, mangled: the namespace is written 8cardvale in them.
  done < <(comm -23 <(symbols --undefined-only "$archive") <(echo "$defined") | grep 8cardvale)
done
exit "$found"
