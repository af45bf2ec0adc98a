#!/usr/bin/env bash
# Writes the source tarball OUTPUT_DIR/cardvale-VERSION.tar.gz: the files of the git checkout in
# SOURCE_DIR (but git's and CI's own), or those of the unpacked tarball it is (its MANIFEST),
# with a MANIFEST of them and the stamp SOURCE_DATE_EPOCH that builds without git take their
# time from. The same source gives the same tarball, bit for bit, whatever the folder, the time,
# the umask, the time zone or the locale (tar_folder.sh).
#   dist.sh SOURCE_DIR OUTPUT_DIR
set -euo pipefail
export LC_ALL=C TZ=UTC
source_dir=$(cd "$1" && pwd -P)
output_dir=$(mkdir -p "$2" && cd "$2" && pwd -P)
version=$(head -n 1 "$source_dir/VERSION")
name=cardvale-$version
epoch=$("$source_dir/packaging/source_date_epoch.sh" "$source_dir")
stage=$(mktemp -d "$output_dir/.$name.XXXXXX")
trap 'rm -rf "$stage"' EXIT

if top=$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null) &&
  [ "$(cd "$top" && pwd -P)" = "$source_dir" ]; then
  git -C "$source_dir" ls-files | grep -v -e '^\.git' -e '^\.ci/' >"$stage/list"
  printf '%s\n' MANIFEST SOURCE_DATE_EPOCH >>"$stage/list"
elif [ -f "$source_dir/MANIFEST" ]; then
  cp "$source_dir/MANIFEST" "$stage/list"
else
  echo "$source_dir is neither a git checkout nor an unpacked tarball (no MANIFEST)" >&2
  exit 1
fi
sort -u -o "$stage/list" "$stage/list"

mkdir "$stage/$name"
grep -v -x -e MANIFEST -e SOURCE_DATE_EPOCH "$stage/list" |
  (cd "$source_dir" && xargs -d '\n' cp --parents -t "$stage/$name")
cp "$stage/list" "$stage/$name/MANIFEST"
echo "$epoch" >"$stage/$name/SOURCE_DATE_EPOCH"

SOURCE_DATE_EPOCH=$epoch "$source_dir/packaging/tar_folder.sh" "$stage" "$name" "$stage/$name.tar.gz"
mv "$stage/$name.tar.gz" "$output_dir/$name.tar.gz"
echo "$output_dir/$name.tar.gz"
