# The machine's shared score table, which `cardvale --shared` plays on: a folder of the players'
# group, setgid so that what they save there stays the group's, holding a score file from the
# template that every member may rewrite. No program is privileged: the folder's group is all.
# Users outside the group may neither enter the folder nor open the table (2770 and 0660), so
# none of them can hold the table's lock.
# Sourced (POSIX sh, as root): the package's maintainer scripts are made with these in them,
# and make install run by root calls them.
#   shared_table_set_up FOLDER GROUP TEMPLATE  makes what is missing and shuts out users outside
#                                              the group, changing nothing else, so that running
#                                              it again, or on an upgrade, keeps the table and
#                                              the administrator's changes
#   shared_table_remove FOLDER GROUP           removes the folder with the table, and the group
# The members may write in the folder: what stands at a name there, a link or a file of theirs,
# is never followed, replaced or given away by these.

shared_table_set_up() {
  shared_folder=$1
  shared_group=$2
  shared_template=$3
  umask 022
  if ! getent group "$shared_group" >/dev/null; then
    if command -v addgroup >/dev/null; then
      addgroup --system --quiet "$shared_group"
    else
      groupadd --system "$shared_group"
    fi
  fi
  if [ ! -d "$shared_folder" ]; then
    mkdir -p "${shared_folder%/*}"
    mkdir -m 0700 "$shared_folder"
    chown "root:$shared_group" "$shared_folder"
    chmod 2770 "$shared_folder"
  else
    # An older install left the folder open to everyone: others lose what they had, the rest of
    # the administrator's mode stays. Its name is in root's folder: no member can redirect it.
    chmod o-rwx "$shared_folder"
  fi
  shared_table=$shared_folder/CARDVALE.HST
  if [ -e "$shared_table" ] || [ -L "$shared_table" ]; then
    shared_table_tighten "$shared_table" "$shared_group"
    return 0
  fi
  # Made beside the folder, where no member can reach it, and linked in under a name that must
  # not be there yet (ln -T: a link a member put there meanwhile, even a dangling one, makes it
  # fail and is neither followed nor replaced).
  shared_staging=$(mktemp -d "$shared_folder.XXXXXX")
  cp "$shared_template" "$shared_staging/CARDVALE.HST"
  chown "root:$shared_group" "$shared_staging/CARDVALE.HST"
  chmod 0660 "$shared_staging/CARDVALE.HST"
  ln -T "$shared_staging/CARDVALE.HST" "$shared_table" 2>/dev/null ||
    echo "$shared_table was put there meanwhile: it is left as it is" >&2
  rm -r "$shared_staging"
}

# Gives the table root and the group back, with no access for others, on the file itself: a
# table that an older install's players made theirs, or left open to all. Whatever else stands
# at its name (a link, a file with other names, no ordinary file) is left as it is, and said.
shared_table_tighten() {
  if ! command -v perl >/dev/null; then
    echo "$1 is left as it is (perl is needed to check it): make it root:$2, mode 0660" >&2
    return 0
  fi
  # Opened without following a link or waiting on a pipe, and changed only when the open file is
  # the one ordinary file of that name: what a member swaps in meanwhile is never touched.
  perl -e '
    use Fcntl qw(O_RDONLY O_NOFOLLOW O_NONBLOCK S_ISREG);
    my ($name, $group) = @ARGV;
    my $gid = getgrnam($group);
    sysopen(my $file, $name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK) or exit 1;
    my @open = stat($file);
    my @named = lstat($name);
    exit 1 unless defined $gid && @open && @named && S_ISREG($open[2]) && $open[3] == 1 &&
      $open[0] == $named[0] && $open[1] == $named[1];
    chown(0, $gid, $file) && chmod($open[2] & 0770, $file) or exit 1;
  ' "$1" "$2" ||
    echo "$1 is no table of one name that root may give back: it is left as it is" >&2
}

shared_table_remove() {
  shared_folder=$1
  shared_group=$2
  rm -rf "$shared_folder"
  # /var/games too, once nothing else is in it.
  rmdir "${shared_folder%/*}" 2>/dev/null || true
  if getent group "$shared_group" >/dev/null; then
    if command -v delgroup >/dev/null; then
      delgroup --system --quiet "$shared_group"
    else
      groupdel "$shared_group"
    fi
  fi
}
