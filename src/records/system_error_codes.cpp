#include "records/system_error_codes.h"

#include <cerrno>

#include "core/run_error.h"

namespace cardvale {

namespace {

// An errno and the codes it stands for when an open refuses it and when a transfer does.
struct ErrorCodes {
  int error;
  int onOpen;
  int onTransfer;
};

// Access refusals on a file name are "read-only file" (75) when opening; a read-only file system
// counts as a write-protected disk (70), as does a file another program holds busy. An errno not
// listed is a device failure either way.
constexpr ErrorCodes kErrorCodes[] = {
    {ENOENT, kPathNotFound, kDeviceFailure},
    {ENOTDIR, kPathNotFound, kDeviceFailure},
    {EACCES, kPathAccessError, kPermissionDenied},
    {EPERM, kPathAccessError, kPermissionDenied},
    {EISDIR, kPathAccessError, kPathAccessError},
    {ELOOP, kPathAccessError, kDeviceFailure},
    // No room for a new directory entry when opening; for the data when writing.
    {ENOSPC, kPathAccessError, kDiskFull},
    {EDQUOT, kPathAccessError, kDiskFull},
    {EEXIST, kPathAccessError, kDeviceFailure},
    {EFBIG, kDeviceFailure, kDiskFull},
    {EROFS, kPermissionDenied, kPermissionDenied},
    {ETXTBSY, kPermissionDenied, kDeviceFailure},
    {EBUSY, kPermissionDenied, kDeviceFailure},
    {EAGAIN, kPermissionDenied, kPermissionDenied},
    {EMFILE, kTooManyFiles, kDeviceFailure},
    {ENFILE, kTooManyFiles, kDeviceFailure},
    {ENAMETOOLONG, kBadFileName, kDeviceFailure},
    {EINVAL, kBadFileName, kDeviceFailure},
    {EIO, kDiskMediaError, kDiskMediaError},
    {ENXIO, kDeviceUnavailable, kDeviceUnavailable},
    {ENODEV, kDeviceUnavailable, kDeviceUnavailable},
};

const ErrorCodes* codesFor(int error) {
  for (const ErrorCodes& codes : kErrorCodes) {
    if (codes.error == error) return &codes;
  }
  return nullptr;
}

}  // namespace

int openFailureCode(int error) {
  const ErrorCodes* codes = codesFor(error);
  return codes != nullptr ? codes->onOpen : kDeviceFailure;
}

int transferFailureCode(int error) {
  const ErrorCodes* codes = codesFor(error);
  return codes != nullptr ? codes->onTransfer : kDeviceFailure;
}

}  // namespace cardvale
