#!/usr/bin/env bash
# The release's files are the same bit for bit when built twice from the same source: the source
# tarball, the Debian package and the page (its folder and its tarball), the second time in
# another, deeper folder, later, under another umask, time zone and locale. Where two differ, it
# says which file inside them does. A tarball made with SOURCE_DATE_EPOCH set has that time.
#   reproducible_test.sh SOURCE_DIR JOBS
set -euo pipefail
source_dir=$1
# make test passes its JOBS on: so many compilers, and no more, build the package.
jobs=${CARDVALE_JOBS:-$2}
source "$(dirname "$0")/support/leftovers.sh"
work=$(mktemp -d -t cardvale-reproducible.XXXXXX)
remove_when_done "$work"
# Emscripten, dpkg-buildpackage and lintian keep their scratch files in the test's folder.
export TMPDIR=$work
fail() { echo "$*"; exit 1; }
version=$(head -n 1 "$source_dir/VERSION")
arch=$(dpkg --print-architecture 2>/dev/null || echo none)
with_package=1
for tool in dpkg-buildpackage:dpkg-dev dh:debhelper; do
  if ! command -v "${tool%:*}" >/dev/null; then
    echo "skipped: ${tool%:*} is not installed (Debian: ${tool#*:}): the package's builds are not compared"
    with_package=0
  fi
done
with_page=1
if ! command -v emcc >/dev/null; then
  echo "skipped: emcc is not installed (Debian: emscripten): the page's builds are not compared"
  with_page=0
fi

# build FOLDER UMASK TZ LOCALE...: the tarball, the package and the page's tarball in FOLDER/out.
build() {
  local folder=$1 mask=$2 zone=$3
  shift 3
  mkdir -p "$folder/out"
  (
    umask "$mask"
    export TZ=$zone
    unset LANG LC_ALL LANGUAGE
    [ $# -eq 0 ] || export "$@"
    make -s -C "$source_dir" dist DIST_OUT="$folder/out" >/dev/null
    if [ "$with_package" = 1 ]; then
      make -s -C "$source_dir" package DEB_BUILD="$folder/deb" DEB_OUT="$folder/out" JOBS="$jobs" >/dev/null
    fi
    if [ "$with_page" = 1 ]; then
      "$source_dir/packaging/web_dist.sh" "$source_dir" "$folder/web" "$folder/out" "$jobs" >/dev/null
    fi
  ) || fail "the build in $folder failed"
}
build "$work/one" 022 UTC LC_ALL=C
build "$work/second/build/in/a/deeper/folder" 077 Pacific/Kiritimati LANG=C.UTF-8
two=$work/second/build/in/a/deeper/folder

# differs WHAT ONE TWO: fails naming the files that differ between two unpacked trees, or the
# archives' own entries (owners, modes, times) when the files are alike.
differs() {
  local what=$1 one=$2 two=$3 files
  files=$(diff -rq "$one" "$two" 2>&1 | sed "s|$one/||g; s|$two/||g" || true)
  fail "two builds of $what differ: ${files:-the files are alike, the entries of the archives differ}"
}
compare_tarball() {
  local name=$1
  cmp -s "$work/one/out/$name" "$two/out/$name" && return
  mkdir -p "$work/a" "$work/b"
  tar -C "$work/a" -xzf "$work/one/out/$name"
  tar -C "$work/b" -xzf "$two/out/$name"
  differs "$name" "$work/a" "$work/b"
}
compare_tarball "cardvale-$version.tar.gz"
if [ "$with_package" = 1 ]; then
  deb=cardvale_${version}_$arch.deb
  if ! cmp -s "$work/one/out/$deb" "$two/out/$deb"; then
    dpkg-deb -R "$work/one/out/$deb" "$work/a"
    dpkg-deb -R "$two/out/$deb" "$work/b"
    differs "$deb" "$work/a" "$work/b"
  fi
fi
if [ "$with_page" = 1 ]; then
  diff -rq "$work/one/web/web/site" "$two/web/web/site" >/dev/null ||
    differs "the page's folder" "$work/one/web/web/site" "$two/web/web/site"
  compare_tarball "cardvale-web-$version.tar.gz"
fi

# SOURCE_DATE_EPOCH comes first: every entry of the tarball is of its time.
mkdir "$work/dated"
SOURCE_DATE_EPOCH=1234567890 make -s -C "$source_dir" dist DIST_OUT="$work/dated" >/dev/null
times=$(TZ=UTC tar -tvzf "$work/dated/cardvale-$version.tar.gz" --full-time | awk '{ print $4 " " $5 }' | sort -u)
[ "$times" = "2009-02-13 23:31:30" ] || fail "with SOURCE_DATE_EPOCH=1234567890 the tarball's times are: $times"
echo "two builds alike: ok"
