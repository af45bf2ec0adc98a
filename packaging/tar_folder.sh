#!/bin/sh
# Writes the folder PARENT/NAME as the gzip'd tarball TARBALL, the same bit for bit from the same
# files whatever the time, the umask, the time zone or the locale: in C order, owned by root, of
# modes 644 and 755 (755 where the owner may run it), every entry of the time SOURCE_DATE_EPOCH.
#   SOURCE_DATE_EPOCH=SECONDS tar_folder.sh PARENT NAME TARBALL
set -eu
: "${SOURCE_DATE_EPOCH:?the time of the files is not set}"
LC_ALL=C tar -C "$1" --format=gnu --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
  --numeric-owner --mode='u+rwX,go=rX,go-w' -cf - "$2" | gzip -9n >"$3"
