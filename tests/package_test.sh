#!/usr/bin/env bash
# make package builds the Debian package from the game alone; unpacked, it holds the command,
# cardvale-lab, the game program, the manual pages, the template, the copyright and the
# changelog, and the command runs. The same build's make install and make uninstall follow the
# Debian layout.
#   package_test.sh SOURCE_DIR JOBS
set -euo pipefail
source_dir=$1
jobs=$2
for tool in dpkg-deb dpkg-shlibdeps dpkg-buildflags; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian: dpkg-dev): the package is not tested"
    exit 77
  fi
done
source "$(dirname "$0")/support/leftovers.sh"
work=$(mktemp -d -t cardvale-package.XXXXXX)
remove_when_done "$work"
fail() { echo "$*"; exit 1; }
build=$work/build

make -s -C "$source_dir" package DEB_BUILD="$build" DEB_OUT="$work/out" JOBS="$jobs" >/dev/null
package=$work/out/cardvale_1.08_$(dpkg --print-architecture).deb
[ "$(ls "$work/out")" = "${package##*/}" ] || fail "make package made: $(ls "$work/out")"

field() { dpkg-deb -f "$package" "$1"; }
fields=("Package=cardvale" "Version=1.08" "Section=games" "Priority=optional"
  "Maintainer=The Cardvale developers <developers@cardvale.example.org>")
for pair in "${fields[@]}"; do
  [ "$(field "${pair%%=*}")" = "${pair#*=}" ] || fail "${pair%%=*}: $(field "${pair%%=*}")"
done
[[ $(field Depends) == "adduser, "*"libc6 (>= "*"libstdc++6 (>= "* ]] || fail "Depends: $(field Depends)"
# The maintainer scripts that set up the shared table (on dpkg itself: shared_table_test.sh).
dpkg-deb -e "$package" "$work/control"
for script in postinst postrm; do
  [ -x "$work/control/$script" ] && sh -n "$work/control/$script" || fail "$script: not a sound script"
done

root=$work/root
dpkg-deb -x "$package" "$root"
expected="usr/games/cardvale
usr/games/cardvale-lab
usr/lib/games/cardvale/cardvale
usr/share/doc/cardvale/changelog.gz
usr/share/doc/cardvale/copyright
usr/share/games/cardvale/template/CARDVALE.HST
usr/share/man/man6/cardvale-lab.6.gz
usr/share/man/man6/cardvale.6.gz"
found=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$found" = "$expected" ] || fail "the package holds:"$'\n'"$found"
cmp "$root/usr/share/games/cardvale/template/CARDVALE.HST" "$source_dir/data/CARDVALE.HST"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/cardvale/copyright" || fail "the copyright is not machine-readable"
zcat "$root/usr/share/doc/cardvale/changelog.gz" | head -n 1 | grep -q '^cardvale (1.08) ' ||
  fail "the changelog does not start with 1.08"
if command -v file >/dev/null; then
  for program in usr/games/cardvale usr/games/cardvale-lab usr/lib/games/cardvale/cardvale; do
    file "$root/$program" | grep -q ', stripped' || fail "$program is not stripped"
  done
fi

# The manual page names the Debian places.
zcat "$root/usr/share/man/man6/cardvale.6.gz" >"$work/cardvale.6"
for path in /usr/share/games/cardvale/template/CARDVALE.HST /usr/games/cardvale \
  /usr/lib/games/cardvale/cardvale; do
  grep -qF "$path" "$work/cardvale.6" || fail "the manual page does not name $path"
done
if command -v man >/dev/null; then
  warnings=$(man --warnings -E UTF-8 -l "$work/cardvale.6" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns: $warnings"
fi

# The unpacked command answers, and makes the player's folder from the unpacked template.
[ "$("$root/usr/games/cardvale" --version)" = "cardvale 1.08" ] || fail "no version"
[ "$("$root/usr/games/cardvale-lab" --version)" = "cardvale-lab 1.08" ] || fail "no lab version"
mkdir "$work/home"
status=0
(cd "$work" && env -i PATH="$PATH" HOME="$work/home" "$root/usr/games/cardvale" </dev/null \
  >/dev/null 2>"$work/err") || status=$?
[ "$status" -eq 2 ] || fail "the unpacked game ended with status $status: $(cat "$work/err")"
cmp "$work/home/.local/share/cardvale/CARDVALE.HST" "$source_dir/data/CARDVALE.HST"

if command -v lintian >/dev/null; then
  # lintian leaves files of its own in TMPDIR: the test's folder takes them.
  report=$(TMPDIR=$work lintian --fail-on none "$package" 2>/dev/null | grep '^[EW]: ' || true)
  [ -z "$report" ] || fail "lintian:"$'\n'"$report"
fi

# make install and make uninstall in the Debian layout; neither builds the tests or the tools.
make -s -C "$source_dir" install BUILD="$build" PREFIX=/usr DESTDIR="$work/stage" >/dev/null
found=$(cd "$work/stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
expected="usr/games/cardvale
usr/games/cardvale-lab
usr/lib/games/cardvale/cardvale
usr/share/games/cardvale/template/CARDVALE.HST
usr/share/man/man6/cardvale-lab.6
usr/share/man/man6/cardvale.6"
[ "$found" = "$expected" ] || fail "make install put in place:"$'\n'"$found"
make -s -C "$source_dir" uninstall BUILD="$build" DESTDIR="$work/stage" >/dev/null
found=$(cd "$work/stage" && find . -type f)
[ -z "$found" ] || fail "left after uninstall:"$'\n'"$found"
built=$(cd "$build" && find . -name '*_tests' -o -name cardvale_screenshot)
[ -z "$built" ] || fail "built beside the game: $built"
echo "package: ok"
