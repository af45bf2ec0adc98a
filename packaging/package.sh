#!/usr/bin/env bash
# Builds the Debian package as a packager does, from the source tarball: make dist's tarball of
# SOURCE_DIR, unpacked in WORK_DIR, built with dpkg-buildpackage -us -uc (the source package and
# the binary one, through debian/rules). The unit tests are left to make test (nocheck), and so
# is the debug symbols' package. The time is the source's own, so that the package is the same
# bit for bit from the same source. Leaves the .deb in OUTPUT_DIR and prints its name; the
# .changes, .dsc and the rest stay in WORK_DIR, the build in WORK_DIR/cardvale-VERSION.
#   package.sh SOURCE_DIR WORK_DIR OUTPUT_DIR [JOBS]
set -euo pipefail
source_dir=$(cd "$1" && pwd -P)
work_dir=$(mkdir -p "$2" && cd "$2" && pwd -P)
output_dir=$(mkdir -p "$3" && cd "$3" && pwd -P)
jobs=${4:-2}
for tool in dpkg-buildpackage dh; do
  command -v "$tool" >/dev/null ||
    { echo "$tool is not installed (Debian: dpkg-dev and debhelper): no package" >&2; exit 1; }
done
version=$(head -n 1 "$source_dir/VERSION")
arch=$(dpkg --print-architecture)
SOURCE_DATE_EPOCH=$("$source_dir/packaging/source_date_epoch.sh" "$source_dir")
export SOURCE_DATE_EPOCH

rm -f "$work_dir"/cardvale_"$version"*
tree=$("$source_dir/packaging/unpack_dist.sh" "$source_dir" "$work_dir")
log=$work_dir/dpkg-buildpackage.log
(cd "$tree" && DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$jobs" \
  dpkg-buildpackage -us -uc -Pnocheck) >"$log" 2>&1 ||
  { tail -n 40 "$log" >&2; echo "dpkg-buildpackage failed: the whole log is $log" >&2; exit 1; }
package=cardvale_${version}_$arch.deb
if [ "$output_dir" != "$work_dir" ]; then cp "$work_dir/$package" "$output_dir/$package"; fi
echo "$output_dir/$package"
