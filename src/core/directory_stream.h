#pragma once
// A folder open for listing, closed when its owner goes: no way out leaves the stream open.
#include <dirent.h>

#include <string>

namespace cardvale {

class DirectoryStream {
 public:
  explicit DirectoryStream(const std::string& folder) : stream_(::opendir(folder.c_str())) {}
  ~DirectoryStream() {
    if (stream_ != nullptr) ::closedir(stream_);
  }
  DirectoryStream(const DirectoryStream&) = delete;
  DirectoryStream& operator=(const DirectoryStream&) = delete;

  // False when the folder could not be opened (errno says why).
  bool isOpen() const { return stream_ != nullptr; }
  // The folder's descriptor, for calls relative to it; the stream still owns it.
  int descriptor() const { return ::dirfd(stream_); }
  // The next entry, or nullptr after the last.
  const dirent* next() { return ::readdir(stream_); }

 private:
  DIR* stream_;
};

}  // namespace cardvale
