#!/bin/sh
# Makes the source tarball of SOURCE_DIR in WORK_DIR and unpacks it there afresh, as a packager
# would, so that what is built from it is built from the release alone; prints the unpacked
# folder, WORK_DIR/cardvale-VERSION.
#   unpack_dist.sh SOURCE_DIR WORK_DIR
set -eu
tarball=$("$1/packaging/dist.sh" "$1" "$2")
tree=${tarball%.tar.gz}
rm -rf "$tree"
tar -C "$2" -xzf "$tarball"
echo "$tree"
