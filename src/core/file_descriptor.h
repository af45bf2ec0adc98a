#pragma once
// An open file descriptor with one owner, who closes it once: no way out of a function, a thrown
// RunError among them, leaves it open.
namespace cardvale {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int descriptor) noexcept : descriptor_(descriptor) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    reset(other.release());
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  // The descriptor, or -1 when none is held.
  int get() const { return descriptor_; }
  bool valid() const { return descriptor_ >= 0; }
  // Gives the descriptor up unclosed; none is held afterwards.
  int release() noexcept {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
  }
  // Closes the one held, if any, whatever close says, and holds the one given instead.
  void reset(int descriptor = -1) noexcept;
  // Closes the one held, if any: 0, or the errno of close's failure. It is no longer held either
  // way, and never closed twice: on Linux close releases it even when it reports EINTR, which is
  // therefore no failure.
  int close() noexcept;

 private:
  int descriptor_ = -1;
};

}  // namespace cardvale
