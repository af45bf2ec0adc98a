#!/usr/bin/env bash
# Writes the page as OUTPUT_DIR/cardvale-web-VERSION.tar.gz, one folder of the site's files to
# unpack onto any static host: built with Emscripten (make web) from the source tarball of
# SOURCE_DIR unpacked in WORK_DIR, so that the same source gives the same files and the same
# tarball bit for bit. The site stays in WORK_DIR/web/site. Prints the tarball's name.
#   web_dist.sh SOURCE_DIR WORK_DIR OUTPUT_DIR [JOBS]
set -euo pipefail
source_dir=$(cd "$1" && pwd -P)
work_dir=$(mkdir -p "$2" && cd "$2" && pwd -P)
output_dir=$(mkdir -p "$3" && cd "$3" && pwd -P)
jobs=${4:-2}
version=$(head -n 1 "$source_dir/VERSION")
SOURCE_DATE_EPOCH=$("$source_dir/packaging/source_date_epoch.sh" "$source_dir")
export SOURCE_DATE_EPOCH
tree=$("$source_dir/packaging/unpack_dist.sh" "$source_dir" "$work_dir")
rm -rf "$work_dir/web"
make -s -C "$tree" web WEB_BUILD="$work_dir/web" JOBS="$jobs" >"$work_dir/web.log" 2>&1 ||
  { tail -n 30 "$work_dir/web.log" >&2; echo "make web failed: the whole log is $work_dir/web.log" >&2; exit 1; }
name=cardvale-web-$version
rm -rf "${work_dir:?}/$name"
cp -R "$work_dir/web/site" "$work_dir/$name"
"$source_dir/packaging/tar_folder.sh" "$work_dir" "$name" "$output_dir/$name.tar.gz"
echo "$output_dir/$name.tar.gz"
