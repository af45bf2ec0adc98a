#include "records/record_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/xattr.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/file_descriptor.h"
#include "core/line_parsing.h"
#include "core/number_forms.h"
#include "core/retry_on_interrupt.h"
#include "core/run_error.h"
#include "platform/cp437_glyphs.h"
#include "records/draft_file.h"
#include "records/path_parts.h"
#include "records/system_error_codes.h"
#include "records/trusted_links.h"

namespace cardvale {

namespace {

constexpr std::size_t kMaxNameLength = 255;
constexpr std::size_t kMaxNumberItemLength = 255;
constexpr int kEndOfFileMark = 26;

// The name as the file is found on disk: cut to 255 characters, small letters of the file's own
// name made capitals, then spelt in UTF-8. The directory part keeps its case, since directories
// are case-sensitive.
std::string diskName(std::string_view name) {
  name = name.substr(0, std::min(name.size(), kMaxNameLength));
  if (name.empty() || name.find_first_of("*?") != std::string_view::npos) {
    raiseRunError(kBadFileName);
  }
  std::string path(name);
  const std::size_t slash = path.rfind('/');
  for (std::size_t i = slash == std::string::npos ? 0 : slash + 1; i < path.size(); ++i) {
    if (path[i] >= 'a' && path[i] <= 'z') path[i] = static_cast<char>(path[i] - 'a' + 'A');
  }
  return cp437FileName(path);
}

// The name with its links followed, where each may be trusted; else code 75.
std::string followedName(const std::string& path) {
  const FollowedName followed = followTrustedLinks(path);
  if (followed.result != FollowedName::Result::Followed) raiseRunError(kPathAccessError);
  return followed.path;
}

bool directoryExists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The permission bits a newly created file gets.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Makes the rename of a finished file durable. Best effort: the new file is already in place,
// and a failure here could not bring the old one back.
void syncDirectory(const std::string& directory) {
  const FileDescriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());
}

// Gives the draft the old file's extended attributes, its access control list among them; false
// when one of them cannot be had or given (the file is then written in place, keeping them).
bool copyAttributes(const std::string& from, int to) {
#if defined(__EMSCRIPTEN__)
  // The browser's storage keeps no attributes.
  static_cast<void>(from);
  static_cast<void>(to);
  return true;
#else
  ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
  if (size < 0) return errno == ENOTSUP || errno == ENOSYS;  // none on this file system
  std::vector<char> names(static_cast<std::size_t>(size));
  size = ::llistxattr(from.c_str(), names.data(), names.size());
  if (size < 0) return false;
  std::vector<char> value;
  for (std::size_t at = 0; at < static_cast<std::size_t>(size); at += std::strlen(&names[at]) + 1) {
    const char* name = &names[at];
    ssize_t length = ::lgetxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) return false;
    value.resize(static_cast<std::size_t>(length));
    length = ::lgetxattr(from.c_str(), name, value.data(), value.size());
    if (length < 0 ||
        ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0) != 0) {
      return false;
    }
  }
  return true;
#endif
}

// A draft beside the file at target that can stand in for it: the old file's group and mode,
// and its owner where this user may set it (a new file gets what a new file would). Its path
// goes to draft; none is held when there can be none.
FileDescriptor openDraft(const std::string& target, const struct stat* old, std::string& draft) {
  std::string pattern = draftPattern(target);
  FileDescriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!file.valid()) return file;
  const int descriptor = file.get();
  const mode_t mode = old != nullptr ? old->st_mode & 07777 : newFileMode();
  struct stat made {};
  bool kept = ::fstat(descriptor, &made) == 0;
  if (kept && old != nullptr && (made.st_uid != old->st_uid || made.st_gid != old->st_gid)) {
    // Only a privileged user may give the file away; any member may give it the file's group.
    if (::fchown(descriptor, old->st_uid, old->st_gid) != 0) {
      // Whether the group was kept is checked below.
      const int groupOnly = ::fchown(descriptor, static_cast<uid_t>(-1), old->st_gid);
      static_cast<void>(groupOnly);
    }
  }
  // The mode after the owner, since a change of owner clears the set-user-ID and set-group-ID
  // bits; the attributes after the mode, since an access control list sets the group's bits.
  kept = kept && ::fchmod(descriptor, mode) == 0 &&
         (old == nullptr || copyAttributes(target, descriptor)) &&
         ::fstat(descriptor, &made) == 0 && (made.st_mode & 07777) == mode &&
         (old == nullptr || made.st_gid == old->st_gid);
  if (!kept) {
    file.reset();
    ::unlink(pattern.c_str());
    return file;
  }
  draft = std::move(pattern);
  return file;
}

// Holds back the signals that end the game (a closed terminal's hang-up among them) while a file
// is rewritten in place, so that it is never left half old, half new; they are delivered when
// the guard goes.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGTERM})
      sigaddset(&held, signalNumber);
    ::pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t before_{};
};

// Rewrites the open file with the bytes, from its start, in one write; 0, or the failure code.
// The room is reserved first, so that a full disk or a size limit fails while the file is still
// as it was. Then a kill leaves the old bytes or the new: a shorter new table may stand before
// the end of the old one until the file is cut, which the reading rules never reach.
int rewriteInPlace(int descriptor, std::string_view bytes) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return transferFailureCode(errno);
  const auto size = static_cast<off_t>(bytes.size());
  if (size > status.st_size) {
    // posix_fallocate gives its failure as its result, not in errno.
    const int reserved = retryOnInterrupt([&] {
      errno = ::posix_fallocate(descriptor, 0, size);
      return errno == 0 ? 0 : -1;
    });
    if (reserved != 0 && errno != EOPNOTSUPP) return transferFailureCode(errno);
  }
  const HeldSignals held;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = retryOnInterrupt([&] {
      return ::pwrite(descriptor, bytes.data() + done, bytes.size() - done,
                      static_cast<off_t>(done));
    });
    if (written < 0) return transferFailureCode(errno);
    if (written == 0) return kDiskFull;
    done += static_cast<std::size_t>(written);
  }
  if (::ftruncate(descriptor, size) != 0) return transferFailureCode(errno);
  if (::fsync(descriptor) != 0) return transferFailureCode(errno);
  return 0;
}

}  // namespace

RecordFile::~RecordFile() {
  if (mode_ == Mode::Writing) discardWrite();
}

void RecordFile::requireClosed() const {
  if (mode_ != Mode::Closed) raiseRunError(kFileAlreadyOpen);
}

// A read on a file not open for reading, or a write on one not open for writing.
void RecordFile::requireMode(Mode mode) const {
  if (mode_ != mode) raiseRunError(kBadFileMode);
}

void RecordFile::openForReading(std::string_view name) {
  requireClosed();
  std::string path = diskName(name);
  const std::string file = followedName(path);
  // Without blocking: a named pipe would wait for a writer for ever. No further link: one put in
  // place since the links were checked is refused.
  FileDescriptor opened(retryOnInterrupt(
      [&] { return ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC); }));
  if (!opened.valid()) {
    const int error = errno;
    if (error == ENOENT && directoryExists(folderOf(file))) raiseRunError(kFileNotFound);
    raiseRunError(openFailureCode(error));
  }
  struct stat status {};
  if (::fstat(opened.get(), &status) != 0) raiseRunError(transferFailureCode(errno));
  // Only an ordinary file is read: a device such as /dev/zero never ends, a pipe may never speak.
  if (!S_ISREG(status.st_mode)) {
    raiseRunError(S_ISDIR(status.st_mode) ? kPathAccessError : kDeviceUnavailable);
  }
  identity_ = identityOf(status);
  descriptor_ = std::move(opened);
  path_ = std::move(path);
  bufferCount_ = 0;
  position_ = 0;
  bufferOffset_ = 0;
  mode_ = Mode::Reading;
}

// The new contents go to a draft beside the old file, which close() renames over it, so a
// failure before then leaves the old file whole. Where no draft can stand in for the file (none
// can be made beside it, it would lose the file's group or mode, or the file has other names),
// the contents are gathered and close() rewrites the file itself with them in one write. The
// checks on the old file come first so that the codes are those of opening the named file.
void RecordFile::openForWriting(std::string_view name, FileIdentity loaded) {
  requireClosed();
  std::string path = diskName(name);
  if (!directoryExists(folderOf(path))) raiseRunError(kPathNotFound);
  // Write through a link: save the file it names (made there if it is missing), and keep the
  // link.
  std::string target = followedName(path);
  struct stat status {};
  bool exists = false;
  if (::lstat(target.c_str(), &status) == 0) {
    exists = true;
    if (S_ISDIR(status.st_mode)) raiseRunError(kPathAccessError);
    // Only an ordinary file can be replaced by the new one.
    if (!S_ISREG(status.st_mode)) raiseRunError(kDeviceUnavailable);
    // A file without write permission is read-only, also for a user the system lets write it.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) raiseRunError(kPathAccessError);
    if (::access(target.c_str(), W_OK) != 0) raiseRunError(openFailureCode(errno));
    // Another file than the one loaded: the name was changed meanwhile, by someone else.
    if (loaded.known() && identityOf(status) != loaded) raiseRunError(kPathAccessError);
  } else if (errno != ENOENT) {
    raiseRunError(openFailureCode(errno));
  } else if (!directoryExists(folderOf(target))) {
    raiseRunError(kPathNotFound);
  }

  // Drafts of killed saves of this user's, long untouched; strategy files have no lock under
  // which every draft would be known to be no one's.
  removeDrafts(folderOf(target), fileNameOf(target), kStaleDraftAge);

  std::string draft;
  // A file with other names is written in place, so that every name sees the new contents.
  FileDescriptor file = !exists || status.st_nlink == 1
                            ? openDraft(target, exists ? &status : nullptr, draft)
                            : FileDescriptor{};
  if (!file.valid()) {
    const mode_t mode = newFileMode();
    file.reset(retryOnInterrupt(
        [&] { return ::open(target.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode); }));
    if (!file.valid()) raiseRunError(openFailureCode(errno));
    struct stat opened {};
    // Changed since it was looked at: written over, it could be any file.
    if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        (exists && identityOf(opened) != identityOf(status))) {
      raiseRunError(kPathAccessError);
    }
  }
  expected_ = loaded;
  replaced_ = exists ? identityOf(status) : FileIdentity{};

  descriptor_ = std::move(file);
  path_ = std::move(path);
  tempPath_ = std::move(draft);
  target_ = std::move(target);
  mode_ = Mode::Writing;
}

// Ends a write that did not complete: a draft is removed, and the old file stays as it was.
void RecordFile::discardWrite() noexcept {
  descriptor_.reset();
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
  contents_.clear();
  target_.clear();
  mode_ = Mode::Closed;
}

// Writes the contents over the file that was at the name when the write began, in place.
void RecordFile::rewriteTargetInPlace() {
  descriptor_.reset(
      retryOnInterrupt([&] { return ::open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC); }));
  if (!descriptor_.valid()) failWrite(openFailureCode(errno));
  struct stat opened {};
  if (::fstat(descriptor_.get(), &opened) != 0 || identityOf(opened) != replaced_) {
    failWrite(kPathAccessError);
  }
  const int failure = rewriteInPlace(descriptor_.get(), contents_);
  if (failure != 0) failWrite(failure);
  if (const int error = descriptor_.close(); error != 0) failWrite(transferFailureCode(error));
}

void RecordFile::failWrite(int code) {
  discardWrite();
  raiseRunError(code);
}

// Hands the bytes to the operating system at once, into the draft; a file rewritten in place
// gets them all at the close. They are kept too, should the draft's rename be refused.
void RecordFile::writeBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  contents_.append(bytes);
  if (tempPath_.empty()) return;
  const ssize_t written =
      retryOnInterrupt([&] { return ::write(descriptor_.get(), bytes.data(), bytes.size()); });
  if (written < 0) failWrite(transferFailureCode(errno));
  if (static_cast<std::size_t>(written) < bytes.size()) failWrite(kDiskFull);
}

// A text that would not read back as itself as it stands (a comma, a line end, TAB, byte 26 or a
// leading quote) goes within double quotes, so that it reads back whole and the items
// after it stay in step. A double quote inside such a text cannot be quoted: it becomes ' there.
void RecordFile::writeText(std::string_view text) {
  requireMode(Mode::Writing);
  const std::size_t first = text.find_first_not_of(' ');  // blanks before an item are skipped
  const bool plain = text.find_first_of(",\r\n\t\x1a") == std::string_view::npos &&
                     (first == std::string_view::npos || text[first] != '"');
  if (plain) {
    writeBytes(text);
  } else {
    std::string quoted(text);
    std::replace(quoted.begin(), quoted.end(), '"', '\'');
    writeBytes("\"" + quoted + "\"");
  }
  writeBytes("\r\n");
}

void RecordFile::writeNumber(float value) {
  requireMode(Mode::Writing);
  std::string item;
  try {
    item = formatNumber(value, 7) + " ";
  } catch (...) {
    discardWrite();
    throw;
  }
  writeBytes(item);
  writeBytes("\r\n");
}

void RecordFile::close() {
  if (mode_ == Mode::Closed) return;
  if (mode_ == Mode::Reading) {
    descriptor_.reset();
    mode_ = Mode::Closed;
    return;
  }
  if (tempPath_.empty()) {
    const int failure = rewriteInPlace(descriptor_.get(), contents_);
    if (failure != 0) failWrite(failure);
  } else if (::fsync(descriptor_.get()) != 0) {
    failWrite(transferFailureCode(errno));
  }
  if (const int error = descriptor_.close(); error != 0) failWrite(transferFailureCode(error));
  if (!tempPath_.empty()) {
    // Not over another file than the one loaded, should the name have been changed meanwhile.
    struct stat status {};
    if (expected_.known() && ::lstat(target_.c_str(), &status) == 0 &&
        identityOf(status) != expected_) {
      failWrite(kPathAccessError);
    }
    if (::rename(tempPath_.c_str(), target_.c_str()) == 0) {
      syncDirectory(folderOf(target_));
    } else if (const int error = errno;
               (error == EPERM || error == EACCES || error == EBUSY || error == EXDEV) &&
               replaced_.known()) {
      // Refused where the file itself may still be written: another user's file in a sticky
      // folder, a file mounted on its name, a name on another file system.
      ::unlink(tempPath_.c_str());
      tempPath_.clear();
      rewriteTargetInPlace();
    } else {
      failWrite(openFailureCode(error));
    }
  }
  tempPath_.clear();
  contents_.clear();
  target_.clear();
  expected_ = {};
  replaced_ = {};
  mode_ = Mode::Closed;
}

// The byte at the read position, refilling the buffer from where the last one ended; -1 at the
// end of the data.
int RecordFile::peekByte() {
  if (position_ == bufferCount_) {
    bufferOffset_ += static_cast<std::int64_t>(bufferCount_);
    position_ = 0;
    bufferCount_ = 0;
    const ssize_t count = retryOnInterrupt(
        [&] { return ::pread(descriptor_.get(), buffer_.data(), buffer_.size(), bufferOffset_); });
    if (count < 0) raiseRunError(transferFailureCode(errno));
    bufferCount_ = static_cast<std::size_t>(count);
    if (count == 0) return -1;
  }
  return buffer_[position_];
}

// Skips the blanks before an item; an item must then follow.
void RecordFile::startItem() {
  while (peekByte() == ' ') skipByte();
  const int next = peekByte();
  if (next < 0 || next == kEndOfFileMark) raiseRunError(kInputPastEnd);
}

// The separator step: blanks, TAB and LF, then one comma or one CR with the LF after it.
void RecordFile::finishItem() {
  int next = peekByte();
  while (next == ' ' || next == '\t' || next == '\n') {
    skipByte();
    next = peekByte();
  }
  if (next == ',') {
    skipByte();
  } else if (next == '\r') {
    skipByte();
    if (peekByte() == '\n') skipByte();
  }
}

std::string RecordFile::readText() {
  requireMode(Mode::Reading);
  startItem();
  std::string text;
  if (peekByte() == '"') {
    skipByte();
    for (int next = peekByte(); next >= 0; next = peekByte()) {
      skipByte();
      if (next == '"') {
        finishItem();
        return text;
      }
      text.push_back(static_cast<char>(next));
    }
    return text;
  }
  for (int next = peekByte(); next >= 0 && next != kEndOfFileMark; next = peekByte()) {
    if (next == ',' || next == '\r') {
      finishItem();
      return text;
    }
    skipByte();
    if (next != '\t' && next != '\n') text.push_back(static_cast<char>(next));
  }
  return text;
}

float RecordFile::readNumber() {
  requireMode(Mode::Reading);
  startItem();
  std::string text;
  for (int next = peekByte(); next >= 0 && next != kEndOfFileMark; next = peekByte()) {
    if (next == ',' || next == ' ' || next == '\r') {
      finishItem();
      break;
    }
    skipByte();
    if (next == '\t' || next == '\n') continue;
    text.push_back(static_cast<char>(next));
    if (text.size() == kMaxNumberItemLength) {
      finishItem();
      break;
    }
  }
  return leadingNumber(text);
}

}  // namespace cardvale
