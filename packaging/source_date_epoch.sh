#!/bin/sh
# Prints the time that a build of the source in SOURCE_DIR gives its files, so that two builds of
# the same source are the same bit for bit: SOURCE_DATE_EPOCH when it is set, else the time of
# the last commit when SOURCE_DIR is a git checkout of its own, else the stamp that make dist
# put in the tarball.
#   source_date_epoch.sh SOURCE_DIR
set -eu
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
  exit 0
fi
source_dir=$(cd "$1" && pwd -P)
# Only a checkout whose top is SOURCE_DIR: an unpacked tarball may sit inside another one.
if top=$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null) &&
  [ "$(cd "$top" && pwd -P)" = "$source_dir" ]; then
  git -C "$source_dir" log -1 --format=%ct
elif [ -f "$source_dir/SOURCE_DATE_EPOCH" ]; then
  cat "$source_dir/SOURCE_DATE_EPOCH"
else
  echo "$source_dir is neither a git checkout nor an unpacked tarball, and SOURCE_DATE_EPOCH is not set" >&2
  exit 1
fi
