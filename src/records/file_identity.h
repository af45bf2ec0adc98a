#pragma once
// Which file a name led to when it was opened: its device and inode. A save checks that the name
// still leads to the file the game loaded.
#include <sys/stat.h>
#include <sys/types.h>

namespace cardvale {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;

  bool known() const { return inode != 0; }
  bool operator==(const FileIdentity&) const = default;
};

inline FileIdentity identityOf(const struct stat& status) {
  return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace cardvale
