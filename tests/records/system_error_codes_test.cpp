#include "records/system_error_codes.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/run_error.h"

namespace cardvale {
namespace {

// A refusal reads as the code of the call it refuses: a full disk is no room for a new name when
// opening, and a full disk when writing.
TEST(SystemErrorCodes, EachRefusalHasTheCodeOfTheCallItStops) {
  struct Case {
    int error;
    int onOpen;
    int onTransfer;
  };
  const Case cases[] = {
      {ENOENT, kPathNotFound, kDeviceFailure},
      {EACCES, kPathAccessError, kPermissionDenied},
      {ENOSPC, kPathAccessError, kDiskFull},
      {EFBIG, kDeviceFailure, kDiskFull},
      {EROFS, kPermissionDenied, kPermissionDenied},
      {EMFILE, kTooManyFiles, kDeviceFailure},
      {ENAMETOOLONG, kBadFileName, kDeviceFailure},
      {EIO, kDiskMediaError, kDiskMediaError},
      {ENODEV, kDeviceUnavailable, kDeviceUnavailable},
      {EISDIR, kPathAccessError, kPathAccessError},
      {EPIPE, kDeviceFailure, kDeviceFailure},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(openFailureCode(c.error), c.onOpen) << "errno " << c.error;
    EXPECT_EQ(transferFailureCode(c.error), c.onTransfer) << "errno " << c.error;
  }
}

}  // namespace
}  // namespace cardvale
