#!/usr/bin/env bash
# make release: the release of the source in SOURCE_DIR, in OUTPUT_DIR: the source tarball, the
# Debian package, the page as cardvale-web-VERSION.tar.gz, and SHA256SUMS of the three. First it
# checks that the release can be made again from its commit (no change that is not committed, and
# the tag vVERSION, where there is one, on it), that the version is the same in VERSION, the
# package's changelog and NEWS, and that the tarball passes make distcheck; then it builds the
# package and the page from the tarball, and lintian finds nothing to say of the source and
# binary packages, even pedantic.
#   release.sh SOURCE_DIR OUTPUT_DIR WORK_DIR [JOBS]
set -euo pipefail
source_dir=$(cd "$1" && pwd -P)
output_dir=$(mkdir -p "$2" && cd "$2" && pwd -P)
work=$(mkdir -p "$3" && cd "$3" && pwd -P)
jobs=${4:-2}
step() { echo "release: $*"; }
fail() { echo "release: $*" >&2; exit 1; }
for tool in dpkg-buildpackage:dpkg-dev dh:debhelper lintian:lintian emcc:emscripten; do
  command -v "${tool%:*}" >/dev/null ||
    fail "${tool%:*} is not installed (Debian: ${tool#*:}): a release needs it"
done
version=$(head -n 1 "$source_dir/VERSION")
arch=$(dpkg --print-architecture)
SOURCE_DATE_EPOCH=$("$source_dir/packaging/source_date_epoch.sh" "$source_dir")
export SOURCE_DATE_EPOCH

if top=$(git -C "$source_dir" rev-parse --show-toplevel 2>/dev/null) &&
  [ "$(cd "$top" && pwd -P)" = "$source_dir" ]; then
  changed=$(git -C "$source_dir" status --porcelain --untracked-files=no)
  [ -z "$changed" ] || fail "changes that are not committed would not be in the release:"$'\n'"$changed"
  # The release's tag, once made, names this commit.
  if tagged=$(git -C "$source_dir" rev-parse -q --verify "refs/tags/v$version^{commit}"); then
    [ "$tagged" = "$(git -C "$source_dir" rev-parse HEAD)" ] ||
      fail "the tag v$version is another commit than this one"
  fi
fi
packaged=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[ "$packaged" = "$version" ] || fail "debian/changelog's newest entry is $packaged, VERSION says $version"
grep -q -m 1 "^Cardvale $version (" "$source_dir/NEWS" ||
  fail "NEWS has no heading \"Cardvale $version (YYYY-MM-DD)\""

step "make distcheck"
"$source_dir/packaging/distcheck.sh" "$source_dir" "$work/distcheck" "$jobs" >"$work/distcheck.log" 2>&1 ||
  { tail -n 30 "$work/distcheck.log" >&2; fail "make distcheck failed: the whole log is $work/distcheck.log"; }

tarball=cardvale-$version.tar.gz
package=cardvale_${version}_$arch.deb
page=cardvale-web-$version.tar.gz
rm -f "$output_dir/$tarball" "$output_dir/$package" "$output_dir/$page" "$output_dir/SHA256SUMS"
step "the source tarball, the package and the page"
"$source_dir/packaging/dist.sh" "$source_dir" "$output_dir" >/dev/null
"$source_dir/packaging/package.sh" "$source_dir" "$work/deb" "$output_dir" "$jobs" >/dev/null
"$source_dir/packaging/web_dist.sh" "$source_dir" "$work/web" "$output_dir" "$jobs" >/dev/null
[ "$(dpkg-deb -f "$output_dir/$package" Version)" = "$version" ] || fail "the package is not version $version"

step "lintian --pedantic"
mkdir -p "$work/lintian"
TMPDIR=$work/lintian lintian --pedantic --display-info --fail-on error,warning,info,pedantic \
  "$work/deb/cardvale_${version}_$arch.changes" || fail "lintian has something to say"

(cd "$output_dir" && sha256sum "$tarball" "$package" "$page" >SHA256SUMS && sha256sum --quiet -c SHA256SUMS) ||
  fail "SHA256SUMS does not check"
rm -rf "$work"
step "the release of cardvale $version is in $output_dir:"
(cd "$output_dir" && cat SHA256SUMS)
