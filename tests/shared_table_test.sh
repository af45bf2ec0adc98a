#!/usr/bin/env bash
# The shared table, on this machine's own dpkg: the package's maintainer scripts make the group
# and /var/games/cardvale on dpkg -i, keep them on an upgrade and dpkg -r, and take them away on
# dpkg --purge. Meanwhile two members play at once on it, a non-member is refused in one line,
# and a link that one member plants there leaves another member's files alone. Then make install
# sets the table up only when root installs for the whole machine. Run by root on a machine
# without cardvale, and everything is put back as it was.
#   shared_table_test.sh SOURCE_DIR JOBS
set -euo pipefail
source_dir=$1
jobs=$2
skip() {
  echo "skipped: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "not root: the package's maintainer scripts and the shared table are tested as root"
for tool in dpkg-deb dpkg-shlibdeps dpkg-buildflags setpriv tmux gpasswd flock; do
  command -v "$tool" >/dev/null || skip "$tool is not installed: the shared table is not tested"
done
dpkg-query -W -f '${Status}' adduser 2>/dev/null | grep -q ' installed$' ||
  skip "adduser, which the package needs, is not installed: the shared table is not tested"
# One run at a time on this machine's dpkg, whichever clone it is from: the next one waits.
exec 9</var/lib/dpkg
flock -w 600 9 || skip "another run of this test held the machine for ten minutes"
# Never on a machine where the game, its table or its group already is.
if dpkg-query -W cardvale >/dev/null 2>&1 || getent group cardvale >/dev/null ||
  [ -e /var/games/cardvale ]; then
  skip "cardvale, its group or /var/games/cardvale is on this machine: the shared table is not tested"
fi
work=$(mktemp -d -t cardvale-shared.XXXXXX)
# The members reach their homes in the test's folder.
chmod 755 "$work"
fail() { echo "$*"; exit 1; }
source "$(dirname "$0")/support/tmux_games.sh"

# Two members, and a user who is not one, none of them anyone on this machine.
free_uid() {
  local uid=$1
  while getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null; do uid=$((uid + 1)); done
  echo "$uid"
}
ann=$(free_uid 61000)
bob=$(free_uid $((ann + 1)))
if ! setpriv --reuid="$bob" --regid="$bob" --clear-groups test -x "$work"; then
  rmdir "$work"
  skip "other users cannot reach $work (set TMPDIR to a folder others may enter): the shared table is not tested"
fi

# Whatever happens, the machine is put back as it was: the package purged, the table and the
# group gone, the folders this test made in /var and /opt removed, and the test's folder. Should
# the test be killed, a watcher outside its session does it once the test has gone.
undo="env -u TMUX tmux -S '$work/tmux' kill-server
dpkg-query -W cardvale && dpkg --purge cardvale
rm -rf /var/games/cardvale /opt/cardvale-test-$$
getent group cardvale && groupdel cardvale"
[ -e /var/games ] || undo+=$'\nrmdir /var/games'
[ -e /opt ] || undo+=$'\nrmdir /opt'
undo+=$'\nrm -rf '"'$work'"
put_back() { sh -c "$undo" >/dev/null 2>&1 || true; }
trap put_back EXIT
setsid -f sh -c 'trap "" HUP INT TERM
  while kill -0 "$0" 2>/dev/null; do sleep 1; done
  if [ -d "$1" ]; then sh -c "$2"; fi' "$$" "$work" "$undo" </dev/null >/dev/null 2>&1 9<&-

make -s -C "$source_dir" package DEB_BUILD="$work/build" DEB_OUT="$work/deb" JOBS="$jobs" \
  >"$work/package.log" 2>&1 || fail "make package failed: $(tail -n 20 "$work/package.log")"
package=$work/deb/cardvale_1.08_$(dpkg --print-architecture).deb
table=/var/games/cardvale/CARDVALE.HST
template=/usr/share/games/cardvale/template/CARDVALE.HST
games_played() { sed -n '1s/^ *\([0-9]*\) *\r$/\1/p' "$table"; }
# Owner, group and mode (or, with a format, what it shows), as stat shows them.
expect_stat() {
  local found
  found=$(stat -c "${4:-%U:%G %a}" "$1")
  [ "$found" = "$2" ] || fail "$3: $1 is $found, not $2"
}

# dpkg -i: the group, a system one; the folder and the table from the template, shut to users
# outside the group.
dpkg -i "$package" >/dev/null
gid=$(getent group cardvale | cut -d: -f3) || fail "dpkg -i made no group cardvale"
[ "$gid" -lt 1000 ] || fail "the group cardvale is no system group: $gid"
expect_stat /var/games/cardvale "root:cardvale 2770" "dpkg -i"
expect_stat "$table" "root:cardvale 660" "dpkg -i"
cmp "$table" "$template"

# Who may not play there is told why in one line, with status 4: a user not in the group, and
# one who joined it after logging in.
as_user=(env -i PATH="$PATH" TERM=xterm-256color LANG=C.UTF-8)
# refused LABEL MESSAGE COMMAND...: the command, with --shared, ends with the one line.
refused() {
  local label=$1 message=$2
  shift 2
  status=0
  (cd / && "$@" /usr/games/cardvale --shared </dev/null >"$work/out" 2>"$work/err") || status=$?
  [ "$status" -eq 4 ] && [ ! -s "$work/out" ] && [ "$(cat "$work/err")" = "cardvale: $message" ] ||
    fail "$label: status $status, stdout: $(cat "$work/out"), stderr: $(cat "$work/err")"
}
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${as_user[@]}" HOME=/nonexistent)
refused "a user not in the group" "the shared table /var/games/cardvale is for the members of \
group cardvale: ask the administrator to run 'adduser nobody cardvale'" "${as_nobody[@]}"
gpasswd -a nobody cardvale >/dev/null
refused "a member since the last login" "you joined group cardvale after you logged in: log in \
again to play on the shared table /var/games/cardvale" "${as_nobody[@]}"
gpasswd -d nobody cardvale >/dev/null

# Two members, each with a home of their own, play at once: both games are on the table, which
# stays root's with its group and mode; the strategies saved there are the group's to read and
# write.
# as_member UID sets run_as, the command line's start that runs a command as the member.
as_member() {
  run_as=(setpriv --reuid="$1" --regid="$1" --groups="$gid" "${as_user[@]}" HOME="$work/home-$1")
}
for uid in "$ann" "$bob"; do
  mkdir -m 700 "$work/home-$uid"
  chown "$uid:$uid" "$work/home-$uid"
done
# The administrator's access list and root's own attribute on the table, which the members'
# saves are to keep.
attributes=
if command -v setfacl >/dev/null && command -v getfacl >/dev/null && command -v setfattr >/dev/null &&
  command -v getfattr >/dev/null && setfacl -m g:root:r "$table" 2>/dev/null &&
  setfattr -n trusted.cardvale -v root "$table" 2>/dev/null; then
  attributes=yes
else
  echo "skipped: no setfacl, setfattr or trusted.* attributes here: the table's access list and attributes after a game are not tested"
fi
as_member "$ann"
start_game ann "$work" "${run_as[@]}" /usr/games/cardvale --shared
as_member "$bob"
start_game bob "$work" "${run_as[@]}" /usr/games/cardvale --shared
automatic_game ann Ann ann
automatic_game bob Bob bob
# Both games wait on their summaries; they end and save at the same moment.
answer ann "cash in your chips!"
answer bob "cash in your chips!"
tmux_ send-keys -t games:ann Enter \; send-keys -t games:bob Enter
end_game ann
end_game bob
for name in ann bob; do
  [ "$(cat "$work/$name.status")" = 0 ] || fail "$name's game ended with $(cat "$work/$name.status")"
done
[ "$(games_played)" = 2 ] || fail "the shared table counts $(games_played) games, not 2"
expect_stat "$table" "root:cardvale 660" "after two games"
if [ -n "$attributes" ]; then
  getfacl -cp "$table" 2>/dev/null | grep -qx 'group:root:r--' ||
    fail "after two games the table's access list is: $(getfacl -cp "$table" 2>&1)"
  [ "$(getfattr --only-values -n trusted.cardvale "$table" 2>/dev/null)" = root ] ||
    fail "after two games the table's trusted.cardvale is: $(getfattr -d -m - "$table" 2>&1)"
fi

# A user outside the group can neither open the table nor hold its lock, not even through a link
# that a member made of it in a folder everyone may enter; and a member taken out of the group
# (here: logged in without it) can no longer write it through the link he made while a member.
mkdir -m 1777 "$work/public"
for uid in "$ann" "$bob"; do
  as_member "$uid"
  "${run_as[@]}" ln "$table" "$work/public/table-$uid"
done
for name in "$table" "$work/public/table-$ann"; do
  ! "${as_nobody[@]}" flock -n "$name" true 2>/dev/null ||
    fail "a user outside the group holds the lock of $name"
done
for uid in "$ann" "$bob"; do
  ! setpriv --reuid="$uid" --regid="$uid" --clear-groups sh -c ': >>"$0"' "$work/public/table-$uid" \
    2>/dev/null || fail "member $uid, out of the group, still writes the table"
done
rm "$work/public/table-$ann" "$work/public/table-$bob"
expect_stat "$table" "root:cardvale 660" "after the links"
[ "$(games_played)" = 2 ] || fail "the table counts $(games_played) games after the links"
for file in /var/games/cardvale/ANN.KST /var/games/cardvale/BOB.KST; do
  expect_stat "$file" "cardvale 664" "after two games" "%G %a"
done
expect_stat /var/games/cardvale "root:cardvale 2770" "after two games"

# A member is refused, saying what the administrator is to do, a table that is not there or
# that the group may not write.
as_member "$ann"
mv "$table" "$work/table"
refused "no score file" "the shared table /var/games/cardvale has no CARDVALE.HST: ask the \
administrator to copy $template there, group cardvale, mode 0660" "${run_as[@]}"
cp -p "$work/table" "$table"
chown root "$table"
chmod 644 "$table"
refused "a score file the group may not write" "cannot write the shared table $table: \
Permission denied: ask the administrator to give it to group cardvale, mode 0660" "${run_as[@]}"
mv "$work/table" "$table"

# A link that Ann plants in the shared folder, to a file in Bob's private home, is not followed
# when Bob saves a strategy by its name, whether it stands for the file or for a folder of the
# name: the game ends on the error screen, and Bob's file is as it was.
cases=(
  "a link as the strategy file|PLAN.KST|$work/home-$bob/SECRET.KST|plan"
  "a link as a folder of the name|plans|$work/home-$bob|plans/secret"
)
printf "Bob's own\r\n" >"$work/home-$bob/SECRET.KST"
chown "$bob:$bob" "$work/home-$bob/SECRET.KST"
planted=0
for case in "${cases[@]}"; do
  IFS='|' read -r label link target strategy <<<"$case"
  planted=$((planted + 1))
  game=planted$planted
  as_member "$ann"
  "${run_as[@]}" ln -s "$target" "/var/games/cardvale/$link"
  as_member "$bob"
  start_game "$game" "$work" "${run_as[@]}" /usr/games/cardvale --shared
  automatic_game "$game" Bob "$strategy"
  answer "$game" "*** ERROR ***" Enter
  for _ in $(seq 200); do [ -s "$work/$game.status" ] && break; sleep 0.05; done
  [ "$(cat "$work/$game.status")" = 1 ] ||
    fail "$label: the game ended with status $(cat "$work/$game.status")"
  [ "$(cat "$work/home-$bob/SECRET.KST")" = $'Bob\'s own\r' ] ||
    fail "$label: Bob's file now holds: $(cat "$work/home-$bob/SECRET.KST")"
  [ "$(ls "$work/home-$bob")" = SECRET.KST ] || fail "$label: Bob's home got $(ls "$work/home-$bob")"
  rm "/var/games/cardvale/$link"
done
[ "$(games_played)" = 2 ] || fail "after the planted links the table counts $(games_played) games"

# An upgrade keeps the table, the file itself, and what the administrator changed (here the
# folder's sticky bit), but shuts out users outside the group where an older install let them
# in, and gives the table back to root where an older install's save made it a member's.
inode=$(stat -c %i "$table")
chmod 3775 /var/games/cardvale
chown "$ann" "$table"
chmod 0664 "$table"
dpkg-deb -R "$package" "$work/upgrade"
sed -i 's/^Version: 1.08$/Version: 1.08+1/' "$work/upgrade/DEBIAN/control"
dpkg-deb --root-owner-group -Zxz --build "$work/upgrade" "$work/upgrade.deb" >/dev/null
dpkg -i "$work/upgrade.deb" >/dev/null
[ "$(dpkg-query -W -f '${Version}' cardvale)" = 1.08+1 ] || fail "the upgrade did not take"
[ "$(stat -c %i "$table")" = "$inode" ] && [ "$(games_played)" = 2 ] ||
  fail "the upgrade replaced the table: $(games_played) games"
expect_stat /var/games/cardvale "root:cardvale 3770" "after the upgrade"
expect_stat "$table" "root:cardvale 660" "after the upgrade"
chmod 2770 /var/games/cardvale

# A member's link at the table's name, planted before the set-up or while it stages a new table
# (by a cp that plants it once it has copied, standing for a member who watches for the staging
# folder), is neither followed nor replaced by a new configuration: root's folder and file stay
# as they were, and the set-up says that it left the name alone.
mkdir -m 700 "$work/root-folder"
printf "root's own\n" >"$work/root-file"
chmod 600 "$work/root-file"
mkdir "$work/shim"
cat >"$work/shim/cp" <<'SHIM'
#!/bin/sh
/bin/cp "$@" || exit
case "$2" in
  /var/games/cardvale.*/CARDVALE.HST)
    setpriv --reuid="$PLANT_AS" --regid="$PLANT_AS" --groups="$(getent group cardvale | cut -d: -f3)" \
      ln -s "$PLANT_TARGET" /var/games/cardvale/CARDVALE.HST && : >"$PLANT_DONE" ;;
esac
SHIM
chmod 755 "$work/shim/cp"
# planted_link_left LABEL TARGET: the link at the table's name is Ann's still, to the target, and
# root's folder and file are as they were.
planted_link_left() {
  [ -L "$table" ] && [ "$(readlink "$table")" = "$2" ] && [ "$(stat -c %u "$table")" = "$ann" ] ||
    fail "$1: the link at the table's name is now: $(ls -ld "$table" 2>&1)"
  [ -z "$(ls -A "$work/root-folder")" ] || fail "$1: root's folder got $(ls -A "$work/root-folder")"
  [ "$(cat "$work/root-file")" = "root's own" ] && [ "$(stat -c %U:%G:%a "$work/root-file")" = root:root:600 ] ||
    fail "$1: root's file is now $(stat -c %U:%G:%a "$work/root-file"): $(cat "$work/root-file")"
  grep -q "CARDVALE.HST.*left as it is" "$work/set-up.err" || fail "$1: the set-up said: $(cat "$work/set-up.err")"
}
mv "$table" "$work/table"
as_member "$ann"
for case in "before|$work/root-folder" "before|$work/root-file" "before|$work/nothing" \
  "while staging|$work/root-folder" "while staging|$work/nothing"; do
  IFS='|' read -r when target <<<"$case"
  label="a link to $target planted $when dpkg -i"
  rm -f "$work/planted"
  if [ "$when" = before ]; then
    "${run_as[@]}" ln -s "$target" "$table"
    dpkg -i "$work/upgrade.deb" >/dev/null 2>"$work/set-up.err" || fail "$label: dpkg -i failed"
  else
    PATH="$work/shim:$PATH" PLANT_AS=$ann PLANT_TARGET=$target PLANT_DONE=$work/planted \
      dpkg -i "$work/upgrade.deb" >/dev/null 2>"$work/set-up.err" || fail "$label: dpkg -i failed"
    [ -e "$work/planted" ] || fail "$label: the set-up staged no table by cp, so nothing was planted"
  fi
  planted_link_left "$label" "$target"
  rm "$table"
done
mv "$work/table" "$table"

# dpkg -r keeps the players' table and the group; dpkg --purge takes both away, and the command
# then says there is no shared table.
dpkg -r cardvale >/dev/null
[ ! -e /usr/games/cardvale ] || fail "dpkg -r left /usr/games/cardvale"
[ "$(games_played)" = 2 ] || fail "dpkg -r did not keep the table"
getent group cardvale >/dev/null || fail "dpkg -r removed the group"
dpkg --purge cardvale >/dev/null
[ ! -e /var/games/cardvale ] || fail "dpkg --purge left /var/games/cardvale: $(ls -a /var/games/cardvale)"
! getent group cardvale >/dev/null || fail "dpkg --purge left the group cardvale"
if [[ $undo == *"rmdir /var/games"* ]] && [ -e /var/games ]; then
  fail "dpkg --purge left /var/games, which it made"
fi
status=0
"$work/build/launcher/cardvale" --shared </dev/null >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 4 ] && grep -q '^cardvale: there is no shared table on this machine: ' "$work/err" ||
  fail "--shared after the purge: status $status, $(cat "$work/err")"

# make install sets the table up only when root installs for the whole machine: not as another
# user, not into a staging DESTDIR, not into a home.
prefix=/opt/cardvale-test-$$
mkdir -p "$prefix"
install_as() {
  local who=$1
  shift
  if [ "$who" = root ]; then
    make -s -C "$source_dir" install BUILD="$work/build" "$@" >/dev/null
  else
    chown -R "$who" "$work/build" "$prefix"
    setpriv --reuid="$who" --regid="$who" --clear-groups "${as_user[@]}" HOME="$work/home-$who" \
      make -s -C "$source_dir" install BUILD="$work/build" "$@" >/dev/null
    chown -R root:root "$work/build" "$prefix"
  fi
}
for case in "another user|$ann|PREFIX=$prefix" "a staging DESTDIR|root|PREFIX=/usr/local|DESTDIR=$work/stage" \
  "a home|root|PREFIX=$work/home-$ann/.local"; do
  IFS='|' read -r label who settings <<<"$case"
  IFS='|' read -ra settings <<<"$settings"
  # The source may sit in a folder only root may enter (root's home): then no other user can run
  # its make.
  if [ "$who" != root ] &&
    ! setpriv --reuid="$who" --regid="$who" --clear-groups test -r "$source_dir/Makefile"; then
    echo "skipped: user $who cannot reach $source_dir: make install by $label is not tested"
    continue
  fi
  install_as "$who" "${settings[@]}"
  [ ! -e /var/games/cardvale ] && ! getent group cardvale >/dev/null ||
    fail "make install by $label set up the shared table"
done
# A member's link planted while make install stages the table is left, as with the package;
# the next make install makes the table.
PATH="$work/shim:$PATH" PLANT_AS=$ann PLANT_TARGET=$work/root-folder PLANT_DONE=$work/planted \
  make -s -C "$source_dir" install BUILD="$work/build" PREFIX="$prefix" >/dev/null 2>"$work/set-up.err"
[ -e "$work/planted" ] || fail "make install staged no table by cp, so nothing was planted"
planted_link_left "a link planted while make install stages the table" "$work/root-folder"
rm "$table"
install_as root PREFIX="$prefix"
expect_stat /var/games/cardvale "root:cardvale 2770" "make install as root"
expect_stat "$table" "root:cardvale 660" "make install as root"
cmp "$table" "$prefix/share/games/cardvale/template/CARDVALE.HST"
# make uninstall leaves it, and says how to remove it; done so, nothing is left.
out=$(make -s -C "$source_dir" uninstall BUILD="$work/build")
[[ $out == *"to remove it and its"*"group, rm -r /var/games/cardvale && delgroup cardvale" ]] ||
  fail "make uninstall says: $out"
[ -e "$table" ] || fail "make uninstall removed the shared table"
rm -r /var/games/cardvale && delgroup --quiet cardvale
echo "the shared table: ok"
