#include "records/system_error_codes.h"

#include <cerrno>

#include "core/run_error.h"

namespace cardvale {

// Access refusals on a file name are "read-only file" (75); a read-only file system counts as a
// write-protected disk (70), as does a file another program holds busy.
int openFailureCode(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
    case ENOSPC:  // no room for a new directory entry
    case EDQUOT:
    case EEXIST:
      return kPathAccessError;
    case EROFS:
    case ETXTBSY:
    case EBUSY:
    case EAGAIN:
      return kPermissionDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
      return kBadFileName;
    case EIO:
      return kDiskMediaError;
    case ENXIO:
    case ENODEV:
      return kDeviceUnavailable;
    default:
      return kDeviceFailure;
  }
}

int transferFailureCode(int error) {
  switch (error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return kDiskFull;
    case EIO:
      return kDiskMediaError;
    case EROFS:
    case EACCES:
    case EPERM:
    case EAGAIN:
      return kPermissionDenied;
    case EISDIR:
      return kPathAccessError;
    case ENXIO:
    case ENODEV:
      return kDeviceUnavailable;
    default:
      return kDeviceFailure;
  }
}

}  // namespace cardvale
