#include "core/file_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace cardvale {

void FileDescriptor::reset(int descriptor) noexcept {
  if (descriptor_ >= 0 && descriptor_ != descriptor) {
    // The caller's errno is what it reports; a close in passing does not overwrite it.
    const int saved = errno;
    ::close(descriptor_);
    errno = saved;
  }
  descriptor_ = descriptor;
}

int FileDescriptor::close() noexcept {
  if (descriptor_ < 0) return 0;
  const int descriptor = release();
  if (::close(descriptor) == 0 || errno == EINTR) return 0;
  return errno;
}

}  // namespace cardvale
