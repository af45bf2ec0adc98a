#!/usr/bin/env bash
# make install into a staging directory puts the game, its manual page and the score-file
# template in place; make uninstall takes them all away again.
#   install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=/opt/cardvale-test

make -s -C "$source_dir" install BUILD="$build_dir" PREFIX="$prefix" DESTDIR="$stage" >/dev/null
root=$stage$prefix
expected="bin/cardvale
share/cardvale/CARDVALE.HST
share/man/man6/cardvale.6"
found=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
if [ "$found" != "$expected" ]; then
  echo "installed files:"; echo "$found"; echo "expected:"; echo "$expected"
  exit 1
fi
cmp "$root/share/cardvale/CARDVALE.HST" "$source_dir/data/CARDVALE.HST"
cmp "$root/share/man/man6/cardvale.6" "$source_dir/man/cardvale.6"
test -x "$root/bin/cardvale"
# The installed game is the game: without a terminal it says so and ends with status 2.
status=0
"$root/bin/cardvale" </dev/null >/dev/null 2>"$stage/stderr" || status=$?
if [ "$status" -ne 2 ] || ! grep -q '^cardvale: ' "$stage/stderr"; then
  echo "the installed game ended with status $status:"; cat "$stage/stderr"
  exit 1
fi

make -s -C "$source_dir" uninstall PREFIX="$prefix" DESTDIR="$stage" >/dev/null
left=$(cd "$root" && find . -type f)
if [ -n "$left" ]; then
  echo "left after uninstall:"; echo "$left"
  exit 1
fi
test ! -e "$root/share/cardvale"
echo "install and uninstall: ok"
