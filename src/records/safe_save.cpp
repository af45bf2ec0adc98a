#include "records/safe_save.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/xattr.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "core/retry_on_interrupt.h"
#include "core/run_error.h"
#include "records/draft_file.h"
#include "records/path_parts.h"
#include "records/system_error_codes.h"
#include "records/trusted_links.h"

namespace cardvale {

namespace {

// The permission bits a newly created file gets.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// In the browser a save goes to the storage in one transaction, which keeps the old file or the
// new whatever happens to the page, so a draft would only cost a second transaction and its
// removal: the file is rewritten in place there.
#if defined(__EMSCRIPTEN__)
constexpr bool kSaveThroughDraft = false;
#else
constexpr bool kSaveThroughDraft = true;
#endif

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

// Whether a draft of this process's could lose attributes of the old file that it cannot see.
// The system shows trusted.* attributes only to a process that may set them, so root without
// that capability (root in a container, say) neither sees nor copies them; probed on the draft
// itself, where the answer is that of the file system the old file is on.
bool missesHiddenAttributes(int draft) {
#if defined(__EMSCRIPTEN__)
  static_cast<void>(draft);
  return false;
#else
  if (::geteuid() != 0) return false;
  constexpr const char* kProbe = "trusted.cardvale-probe";
  if (::fsetxattr(draft, kProbe, "", 0, 0) == 0) {
    ::fremovexattr(draft, kProbe);
    return false;
  }
  return errno != ENOTSUP;  // none on this file system
#endif
}

// A new file of a name that no file has, reached through no link: the pattern's last six
// characters become letters or digits chosen at random, as mkostemp chooses them.
FileDescriptor makeUniqueDraft(std::string& pattern) {
  constexpr std::string_view kLetters =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  constexpr std::size_t kSuffix = 6;
  constexpr int kAttempts = 100;
  std::random_device random;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    for (std::size_t i = pattern.size() - kSuffix; i < pattern.size(); ++i) {
      pattern[i] = kLetters[random() % kLetters.size()];
    }
    FileDescriptor file(openWithoutLinks(pattern, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file.valid() || errno != EEXIST) return file;
  }
  return FileDescriptor{};
}

// A draft beside the file at target that can stand in for it: the old file's group and mode,
// and its owner where this user may set it (a new file gets what a new file would). Its path
// goes to draft; none is held when there can be none.
FileDescriptor openDraft(const std::string& target, const struct stat* old, std::string& draft) {
  std::string pattern = draftPattern(target);
  FileDescriptor file;
  if (::access(folderOf(target).c_str(), R_OK) == 0) {
    file = makeUniqueDraft(pattern);
  } else {
    // In a folder that may not be listed, a draft of a name no later save could find would stay
    // for good should the save be killed: this user's own draft name is taken, and where another
    // save of this user's has it now, the file is written in place.
    pattern = userDraftPath(target, ::geteuid());
    file.reset(openWithoutLinks(pattern, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  }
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
         (old == nullptr ||
          (copyAttributes(target, descriptor) && !missesHiddenAttributes(descriptor))) &&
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

// Whether a file of this size may be written under the process's limit on file sizes: a write
// beyond the limit stops short, whatever the size of the file it writes over.
bool withinFileSizeLimit(off_t size) {
  rlimit limit{};
  return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
         static_cast<rlim_t>(size) <= limit.rlim_cur;
}

// Reserves the disk's room for the first size bytes of the file, holes included, without
// changing its length; 0, or the failure code. Where the file system cannot reserve room beyond
// the end, the file is lengthened as it is reserved, and given its length back should that fail
// part way: a refused save leaves the file exactly as it was.
int reserveRoom(int descriptor, off_t size) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (retryOnInterrupt([&] { return ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, size); }) ==
      0) {
    return 0;
  }
  if (errno != EOPNOTSUPP && errno != ENOSYS) return transferFailureCode(errno);
#endif
  struct stat before {};
  if (::fstat(descriptor, &before) != 0) return transferFailureCode(errno);
  // posix_fallocate gives its failure as its result, not in errno.
  const int reserved = retryOnInterrupt([&] {
    errno = ::posix_fallocate(descriptor, 0, size);
    return errno == 0 ? 0 : -1;
  });
  if (reserved == 0 || errno == EOPNOTSUPP) return 0;
  const int failure = transferFailureCode(errno);
  static_cast<void>(::ftruncate(descriptor, before.st_size));
  return failure;
}

// Rewrites the open file with the bytes, from its start, in one write; 0, or the failure code.
// Before the first byte is written, the whole new contents are known to fit: the size limit is
// checked against the new size and the room for all of it reserved, holes of the old file
// included, so that a full disk or a size limit fails while the file is still as it was. Then a
// kill leaves the old bytes or the new: a shorter new table may stand before the end of the old
// one until the file is cut, which the reading rules never reach.
int rewriteInPlace(int descriptor, std::string_view bytes) {
  const auto size = static_cast<off_t>(bytes.size());
  if (!withinFileSizeLimit(size)) return kDiskFull;
  if (size > 0) {
    const int failure = reserveRoom(descriptor, size);
    if (failure != 0) return failure;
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

// The checks on the old file come first so that the codes are those of opening the named file.
void SafeSave::start(const std::string& target, FileIdentity loaded) {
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
  FileDescriptor file = kSaveThroughDraft && (!exists || status.st_nlink == 1)
                            ? openDraft(target, exists ? &status : nullptr, draft)
                            : FileDescriptor{};
  if (!file.valid()) {
    const mode_t mode = newFileMode();
    file.reset(retryOnInterrupt(
        [&] { return openWithoutLinks(target, O_WRONLY | O_CREAT | O_CLOEXEC, mode); }));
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
  file_ = std::move(file);
  draftPath_ = std::move(draft);
  target_ = target;
}

void SafeSave::discard() noexcept {
  file_.reset();
  if (!draftPath_.empty()) ::unlink(draftPath_.c_str());
  draftPath_.clear();
  contents_.clear();
  target_.clear();
  expected_ = {};
  replaced_ = {};
}

void SafeSave::fail(int code) {
  discard();
  raiseRunError(code);
}

// Hands the bytes to the operating system at once, into the draft; a file rewritten in place
// gets them all at the end. They are kept too, should the draft's rename be refused.
void SafeSave::write(std::string_view bytes) {
  if (bytes.empty()) return;
  contents_.append(bytes);
  if (draftPath_.empty()) return;
  // A short write is carried on where it stopped; the write after it says why, if anything.
  while (!bytes.empty()) {
    const ssize_t written =
        retryOnInterrupt([&] { return ::write(file_.get(), bytes.data(), bytes.size()); });
    if (written < 0) fail(transferFailureCode(errno));
    if (written == 0) fail(kDiskFull);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Writes the contents over the file that was at the name when the save began, in place.
void SafeSave::rewriteTargetInPlace() {
  file_.reset(retryOnInterrupt([&] { return openWithoutLinks(target_, O_WRONLY | O_CLOEXEC); }));
  if (!file_.valid()) fail(openFailureCode(errno));
  struct stat opened {};
  if (::fstat(file_.get(), &opened) != 0 || identityOf(opened) != replaced_) {
    fail(kPathAccessError);
  }
  const int failure = rewriteInPlace(file_.get(), contents_);
  if (failure != 0) fail(failure);
  if (const int error = file_.close(); error != 0) fail(transferFailureCode(error));
}

void SafeSave::finish() {
  if (draftPath_.empty()) {
    const int failure = rewriteInPlace(file_.get(), contents_);
    if (failure != 0) fail(failure);
  } else if (::fsync(file_.get()) != 0) {
    fail(transferFailureCode(errno));
  }
  if (const int error = file_.close(); error != 0) fail(transferFailureCode(error));
  if (!draftPath_.empty()) {
    // Not over another file than the one loaded, should the name have been changed meanwhile.
    struct stat status {};
    if (expected_.known() && ::lstat(target_.c_str(), &status) == 0 &&
        identityOf(status) != expected_) {
      fail(kPathAccessError);
    }
    if (::rename(draftPath_.c_str(), target_.c_str()) == 0) {
      syncDirectory(folderOf(target_));
    } else if (const int error = errno;
               (error == EPERM || error == EACCES || error == EBUSY || error == EXDEV) &&
               replaced_.known()) {
      // Refused where the file itself may still be written: another user's file in a sticky
      // folder, a file mounted on its name, a name on another file system.
      ::unlink(draftPath_.c_str());
      draftPath_.clear();
      rewriteTargetInPlace();
    } else {
      fail(openFailureCode(error));
    }
  }
  draftPath_.clear();  // the draft is the file now
  discard();
}

}  // namespace cardvale
