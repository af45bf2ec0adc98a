#!/usr/bin/env bash
# make distcheck: the source tarball as a packager meets it. Unpacked in a fresh folder and made
# read-only, it is built outside its tree and tested with make test, installed into a DESTDIR
# and uninstalled, and makes the same tarball again, all without git on the PATH. Fails if any
# step fails, if the uninstall leaves a file, or if anything in the unpacked tree changed.
# The folder goes once all has passed; after a failure it stays, to be looked at.
#   distcheck.sh SOURCE_DIR WORK_DIR [JOBS]   (CMAKE_FLAGS reaches the build's cmake)
set -euo pipefail
source_dir=$(cd "$1" && pwd -P)
jobs=${3:-2}
mkdir -p "$2"
work=$(cd "$2" && pwd -P)
step() { echo "distcheck: $*"; }
fail() { echo "distcheck: $* (the folder $work is kept)" >&2; exit 1; }
# A fresh folder: what an earlier run left, read-only, goes first.
chmod -R u+w "$work"
find "$work" -mindepth 1 -delete

tarball=$("$source_dir/packaging/dist.sh" "$source_dir" "$work")
version=$(head -n 1 "$source_dir/VERSION")
step "unpacking ${tarball##*/} read-only"
mkdir "$work/source"
tar -C "$work/source" -xzf "$tarball"
tree=$work/source/cardvale-$version
(cd "$tree" && find . -type f -exec sha256sum {} + | LC_ALL=C sort -k 2) >"$work/sums"
chmod -R a-w "$tree"
source "$source_dir/tests/support/without_tmux.sh"
mkdir "$work/bin"
link_all_but git "$work/bin"
in_tree() { PATH=$work/bin make -s -C "$tree" "$@" JOBS="$jobs" </dev/null; }

step "make test, building in $work/build"
in_tree test BUILD="$work/build" CMAKE_FLAGS="${CMAKE_FLAGS:-}" || fail "make test failed"

step "make install and make uninstall into $work/stage"
in_tree install BUILD="$work/build" PREFIX=/usr/local DESTDIR="$work/stage" >/dev/null ||
  fail "make install failed"
answer=$("$work/stage/usr/local/bin/cardvale" --version)
[ "$answer" = "cardvale $version" ] || fail "the installed cardvale --version says: $answer"
in_tree uninstall BUILD="$work/build" DESTDIR="$work/stage" >/dev/null || fail "make uninstall failed"
left=$(cd "$work/stage" && find . ! -type d)
[ -z "$left" ] || fail "make uninstall left:"$'\n'"$left"

step "make dist from the unpacked tarball"
mkdir "$work/again"
in_tree dist DIST_OUT="$work/again" >/dev/null || fail "make dist failed in the unpacked tarball"
cmp "$tarball" "$work/again/${tarball##*/}" ||
  fail "make dist in the unpacked tarball made another tarball than the one it came from"

# Nothing was written into the tree, not even by root, whom the modes do not stop.
now=$(cd "$tree" && find . -type f -exec sha256sum {} + | LC_ALL=C sort -k 2)
changed=$(diff <(cat "$work/sums") <(echo "$now") | sed -n 's/^[<>] [0-9a-f]*  //p' | sort -u)
[ -z "$changed" ] || fail "the build or the tests changed the unpacked tree:"$'\n'"$changed"
chmod -R u+w "$work"
rm -rf "$work"
step "${tarball##*/} is ready for a distribution"
