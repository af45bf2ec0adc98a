# The machine's shared score table, which `cardvale --shared` plays on: a folder of the players'
# group, setgid so that what they save there stays the group's, holding a score file from the
# template that every member may rewrite. No program is privileged: the folder's group is all.
# Sourced (POSIX sh, as root): the package's maintainer scripts are made with these in them,
# and make install run by root calls them.
#   shared_table_set_up FOLDER GROUP TEMPLATE  makes what is missing and changes nothing else,
#                                              so that running it again, or on an upgrade,
#                                              keeps the table and the administrator's changes
#   shared_table_remove FOLDER GROUP           removes the folder with the table, and the group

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
    mkdir "$shared_folder"
    chown "root:$shared_group" "$shared_folder"
    chmod 2775 "$shared_folder"
  fi
  if [ ! -e "$shared_folder/CARDVALE.HST" ] && [ ! -L "$shared_folder/CARDVALE.HST" ]; then
    # The players may write in the folder: the file is made beside it, where they cannot reach
    # it, and linked in, so that nothing of theirs is followed or replaced.
    shared_staging=$(mktemp -d "$shared_folder.XXXXXX")
    cp "$shared_template" "$shared_staging/CARDVALE.HST"
    chown "root:$shared_group" "$shared_staging/CARDVALE.HST"
    chmod 0664 "$shared_staging/CARDVALE.HST"
    ln "$shared_staging/CARDVALE.HST" "$shared_folder/CARDVALE.HST" 2>/dev/null ||
      echo "$shared_folder/CARDVALE.HST was put there meanwhile: it is kept" >&2
    rm -r "$shared_staging"
  fi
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
