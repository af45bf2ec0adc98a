#include "records/game_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "core/file_descriptor.h"
#include "core/retry_on_interrupt.h"
#include "records/path_parts.h"
#include "records/score_file.h"

namespace cardvale {

namespace {

// Folders made for the player's data are the player's alone.
constexpr mode_t kFolderMode = 0700;

std::string reason(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

bool exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// mkdir -p: each missing folder of the path in turn.
bool makeFolders(const std::string& folder, std::string& why) {
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (::mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST) {
      why = reason("cannot make the game folder " + folder, errno);
      return false;
    }
    if (end == std::string::npos) break;
  }
  if (!directoryExists(folder)) {
    why = reason("cannot make the game folder " + folder, ENOTDIR);
    return false;
  }
  return true;
}

// Writes the bytes whole; 0, or the error that stopped it. A write that wrote nothing sets no
// error of its own: the disk had no room for it.
int writeAll(int descriptor, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = retryOnInterrupt([&] { return ::write(descriptor, bytes, count); });
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return 0;
}

// The template, open for reading, when it is there with something in it; else none, with the
// reason.
FileDescriptor openTemplate(const std::string& scoreTemplate, std::string& why) {
  FileDescriptor source(::open(scoreTemplate.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  if (!source.valid() || ::fstat(source.get(), &status) != 0) {
    why = reason("cannot read the score-file template " + scoreTemplate, errno);
    source.reset();
  } else if (status.st_size == 0) {
    why = "the score-file template " + scoreTemplate + " is empty";
    source.reset();
  }
  return source;
}

// Copies the open template to a score file that does not exist yet; a score file that another
// start made meanwhile is kept.
bool copyTemplate(const FileDescriptor& source, const std::string& scoreTemplate,
                  const std::string& target, std::string& why) {
  FileDescriptor copy(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!copy.valid()) {
    const int error = errno;
    if (error == EEXIST) return true;
    why = reason("cannot copy the score-file template to " + target, error);
    return false;
  }
  std::array<char, 4096> buffer{};
  int error = 0;
  std::size_t copied = 0;
  for (;;) {
    const ssize_t count =
        retryOnInterrupt([&] { return ::read(source.get(), buffer.data(), buffer.size()); });
    if (count < 0) error = errno;
    if (count <= 0) break;
    copied += static_cast<std::size_t>(count);
    error = writeAll(copy.get(), buffer.data(), static_cast<std::size_t>(count));
    if (error != 0) break;
  }
  if (error == 0 && ::fsync(copy.get()) != 0) error = errno;
  if (const int closeError = copy.close(); error == 0) error = closeError;
  if (error != 0 || copied == 0) {
    // A half-copied or empty score file would end the first game on the error screen.
    ::unlink(target.c_str());
    why = error != 0 ? reason("cannot copy the score-file template to " + target, error)
                     : "the score-file template " + scoreTemplate + " is empty";
    return false;
  }
  return true;
}

}  // namespace

// The template is opened before anything is made, so that a missing one leaves no folder.
bool prepareGameFolder(const std::string& folder, const std::string& scoreTemplate,
                       std::string& why) {
  const std::string target = folder + "/" + std::string(kScoreFileName);
  if (exists(target)) return true;
  const FileDescriptor source = openTemplate(scoreTemplate, why);
  if (!source.valid()) return false;
  if (!makeFolders(folder, why)) return false;
  if (exists(target)) return true;
  return copyTemplate(source, scoreTemplate, target, why);
}

}  // namespace cardvale
