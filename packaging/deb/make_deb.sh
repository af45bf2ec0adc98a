#!/usr/bin/env bash
# Builds the Debian package cardvale_VERSION_ARCH.deb: the command and cardvale-lab in
# /usr/games, the game program in /usr/lib/games/cardvale, the manual pages, the template in
# /usr/share/games/cardvale/template, and the copyright and changelog, with Debian's build flags,
# stripped, owned by root; its maintainer scripts set up the shared table in /var/games.
#   make_deb.sh SOURCE_DIR BUILD_DIR OUTPUT_DIR [JOBS]
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build_dir=$(mkdir -p "$2" && cd "$2" && pwd)
output_dir=$(mkdir -p "$3" && cd "$3" && pwd)
jobs=${4:-2}
here=$source_dir/packaging/deb
templatedir=share/games/cardvale/template

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DCARDVALE_INSTALL_PROGRAMDIR=lib/games/cardvale \
  -DCARDVALE_INSTALL_TEMPLATEDIR=$templatedir -DCARDVALE_INSTALL_LICENSE=OFF >/dev/null
cmake --build "$build_dir" -j "$jobs" --target cardvale cardvale_launcher cardvale_lab_command

# The tree of the package, where dpkg-shlibdeps looks for it (debian/PACKAGE beside a control).
scratch=$build_dir/deb
root=$scratch/debian/cardvale
rm -rf "$scratch"
mkdir -p "$scratch/debian"
printf 'Source: cardvale\n\nPackage: cardvale\nArchitecture: any\n' >"$scratch/debian/control"
DESTDIR=$root cmake --install "$build_dir" >/dev/null
# As dh_strip does: no symbols, no compiler notes.
for program in "$root/usr/games/cardvale" "$root/usr/games/cardvale-lab" \
  "$root/usr/lib/games/cardvale/cardvale"; do
  strip --remove-section=.comment --remove-section=.note --strip-unneeded "$program"
done
gzip -9n "$root/usr/share/man/man6/cardvale.6" "$root/usr/share/man/man6/cardvale-lab.6"

# The copyright in the machine-readable form, with the licence text of LICENSE.
doc=$root/usr/share/doc/cardvale
mkdir -p "$doc"
{
  echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
  echo "Upstream-Name: cardvale"
  echo "Source: https://cardvale.example.org/games"
  echo
  echo "Files: *"
  echo "Copyright: 2026 The Cardvale developers"
  echo "License: Expat"
  sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE" | sed 's/^$/./; s/^/ /'
} >"$doc/copyright"
gzip -9n <"$here/changelog" >"$doc/changelog.gz"

find "$root" -type d -exec chmod 755 {} +
find "$root" -type f -exec chmod 644 {} +
chmod 755 "$root/usr/games/cardvale" "$root/usr/games/cardvale-lab" \
  "$root/usr/lib/games/cardvale/cardvale"

# The libraries the programs need (dpkg-shlibdeps knows the tree by its DEBIAN folder).
mkdir -p "$root/DEBIAN"
depends=$(cd "$scratch" && dpkg-shlibdeps -O debian/cardvale/usr/games/cardvale \
  debian/cardvale/usr/games/cardvale-lab debian/cardvale/usr/lib/games/cardvale/cardvale | sed -n 's/^shlibs:Depends=//p')

# The maintainer scripts: the shared table in /var/games, with the functions that make install
# uses too, and its group, made by adduser.
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }
for script in postinst postrm; do
  sed -e "/^#SHARED_TABLE#\$/{r $source_dir/packaging/shared_table.sh" -e 'd}' \
    -e "s|@FOLDER@|$(cache CARDVALE_SHARED_FOLDER)|g" -e "s|@GROUP@|$(cache CARDVALE_SHARED_GROUP)|g" \
    -e "s|@TEMPLATE@|/usr/$templatedir/CARDVALE.HST|g" \
    "$here/$script.in" >"$root/DEBIAN/$script"
  chmod 755 "$root/DEBIAN/$script"
done

version=$(cache CMAKE_PROJECT_VERSION)
arch=$(dpkg --print-architecture)
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@ARCH@/$arch/" -e "s/@SIZE@/$size/" \
  -e "s/@DEPENDS@/$depends/" "$here/control.in" >"$root/DEBIAN/control"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

mkdir -p "$output_dir"
package=$output_dir/cardvale_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$package" >/dev/null
echo "$package"
