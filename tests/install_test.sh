#!/usr/bin/env bash
# make install into a staging directory puts the command, the game program, cardvale-lab, the
# manual pages made for the prefix, the score-file template and the licence in place; make uninstall takes away
# exactly those again.
#   install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
source "$(dirname "$0")/support/leftovers.sh"
stage=$(mktemp -d -t cardvale-install.XXXXXX)
remove_when_done "$stage"
prefix=/opt/cardvale-test

make -s -C "$source_dir" install BUILD="$build_dir" PREFIX="$prefix" DESTDIR="$stage" >/dev/null
root=$stage$prefix
expected="bin/cardvale
bin/cardvale-lab
libexec/cardvale/cardvale
share/cardvale/template/CARDVALE.HST
share/doc/cardvale/LICENSE
share/man/man6/cardvale-lab.6
share/man/man6/cardvale.6"
found=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$found" != "$expected" ]; then
  echo "installed files:"; echo "$found"; echo "expected:"; echo "$expected"
  exit 1
fi
cmp "$root/share/cardvale/template/CARDVALE.HST" "$source_dir/data/CARDVALE.HST"
cmp "$root/share/doc/cardvale/LICENSE" "$source_dir/LICENSE"
test -x "$root/bin/cardvale"
test -x "$root/libexec/cardvale/cardvale"
test -x "$root/bin/cardvale-lab"

# The manual page names the folders of the prefix installed to, and man finds nothing to warn of.
page=$root/share/man/man6/cardvale.6
for path in "$prefix/share/cardvale/template/CARDVALE.HST" "$prefix/bin/cardvale" \
  "$prefix/libexec/cardvale/cardvale" '"Cardvale 1.08"' "adduser NAME cardvale" \
  "install \\-o root \\-g cardvale \\-m 0660 \\e"; do
  grep -qF -- "$path" "$page" || { echo "the manual page does not name $path"; exit 1; }
done
if grep -n '/usr/local/\|@' "$page"; then echo "the manual page names another prefix"; exit 1; fi
lab_page=$root/share/man/man6/cardvale-lab.6
grep -qF '"Cardvale 1.08"' "$lab_page" || { echo "the lab's manual page has no version"; exit 1; }
if grep -n '@' "$lab_page"; then echo "the lab's manual page is not made"; exit 1; fi
if command -v man >/dev/null; then
  for each in "$page" "$lab_page"; do
    warnings=$(man --warnings -E UTF-8 -l "$each" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "man warns of $each:"; echo "$warnings"; exit 1; }
  done
fi

# The installed lab answers --version and --help without a terminal.
version=$("$root/bin/cardvale-lab" --version </dev/null)
[ "$version" = "cardvale-lab 1.08" ] || { echo "cardvale-lab --version: $version"; exit 1; }
help=$("$root/bin/cardvale-lab" --help </dev/null)
[[ $help == "Usage: cardvale-lab [options] STRATEGY.KST..."* ]] ||
  { echo "cardvale-lab --help:"; echo "$help"; exit 1; }

# Both programs answer --version without a terminal; the game program, started without one
# for a game, says so and ends with status 2.
# --help names the template where it is installed; the command's names the shared table too.
# The game program ignores any other argument.
for case in "bin/cardvale;[--shared] [--plain] [-h | --help | --version];/var/games/cardvale;" \
  "libexec/cardvale/cardvale;[--plain] [--help | --version];;other"; do
  IFS=";" read -r program usage shared other <<<"$case"
  version=$("$root/$program" $other --version --help </dev/null)
  [ "$version" = "cardvale 1.08" ] || { echo "$program --version: $version"; exit 1; }
  help=$("$root/$program" --help </dev/null)
  [[ $help == "Usage: cardvale $usage"*"$root/share/cardvale/template/CARDVALE.HST"*"man 6 cardvale"* ]] ||
    { echo "$program --help:"; echo "$help"; exit 1; }
  if [ -n "$shared" ] && [[ $help != *"shared table, $shared:"*"  --shared "* ]]; then
    echo "$program --help does not name the shared table:"; echo "$help"; exit 1
  fi
done
status=0
"$root/libexec/cardvale/cardvale" </dev/null >/dev/null 2>"$stage/stderr" || status=$?
if [ "$status" -ne 2 ] || ! grep -q '^cardvale: ' "$stage/stderr"; then
  echo "the installed game ended with status $status:"; cat "$stage/stderr"
  exit 1
fi

# A file of the player's beside the installed ones stays.
touch "$root/bin/other"
make -s -C "$source_dir" uninstall BUILD="$build_dir" DESTDIR="$stage" >/dev/null
left=$(cd "$root" && find . -type f)
if [ "$left" != "./bin/other" ]; then
  echo "left after uninstall:"; echo "$left"
  exit 1
fi
for folder in libexec/cardvale share/cardvale/template share/cardvale share/doc/cardvale; do
  test ! -e "$root/$folder" || { echo "$folder is left after uninstall"; exit 1; }
done

# Installed for the player alone in a login whose PATH lacks the command's folder (Debian's
# ~/.profile adds ~/.local/bin only if it was there at login), make install says how to put it
# there; with the folder on the PATH, or into a staging DESTDIR, it says nothing of it.
home=$stage/home
mkdir "$home"
hint="which is not on your PATH"
# installed_says PATH [SETTING...]: what make install into ~/.local says, with that PATH.
installed_says() {
  local path=$1
  shift
  env -i PATH="$path" HOME="$home" make -s -C "$source_dir" install BUILD="$build_dir" \
    PREFIX="$home/.local" "$@" 2>&1
}
out=$(installed_says "$PATH")
[[ $out == *"cardvale is in $home/.local/bin, $hint."*"Log in again"*'export PATH="$HOME/.local/bin:$PATH"'* ]] ||
  { echo "make install with ~/.local/bin not on the PATH says:"; echo "$out"; exit 1; }
for case in "on the PATH|$home/.local/bin/:$PATH|" "a staging DESTDIR|$PATH|DESTDIR=$stage/staged"; do
  IFS='|' read -r label path setting <<<"$case"
  out=$(installed_says "$path" ${setting:+"$setting"})
  [[ $out != *"$hint"* ]] || { echo "make install into $label says:"; echo "$out"; exit 1; }
done
make -s -C "$source_dir" uninstall BUILD="$build_dir" DESTDIR="$stage/staged" >/dev/null
echo "install and uninstall: ok"
