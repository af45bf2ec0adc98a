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
void syncDirectory(int directory) {
  const FileDescriptor folder(::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());
}

// Gives the draft the extended attributes of the old file, the one of that name in the folder,
// its access control list among them; false when one of them cannot be had or given (the file
// is then written in place, keeping them).
bool copyAttributes(int folder, const std::string& fileName, int to) {
#if defined(__EMSCRIPTEN__)
  // The browser's storage keeps no attributes.
  static_cast<void>(folder);
  static_cast<void>(fileName);
  static_cast<void>(to);
  return true;
#else
  // A file that its owner may only write is opened to be written, which changes nothing.
  FileDescriptor from(
      ::openat(folder, fileName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!from.valid() && errno == EACCES) {
    from.reset(::openat(folder, fileName.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  }
  if (!from.valid()) return false;
  ssize_t size = ::flistxattr(from.get(), nullptr, 0);
  if (size < 0) return errno == ENOTSUP || errno == ENOSYS;  // none on this file system
  std::vector<char> names(static_cast<std::size_t>(size));
  size = ::flistxattr(from.get(), names.data(), names.size());
  if (size < 0) return false;
  std::vector<char> value;
  for (std::size_t at = 0; at < static_cast<std::size_t>(size); at += std::strlen(&names[at]) + 1) {
    const char* name = &names[at];
    ssize_t length = ::fgetxattr(from.get(), name, nullptr, 0);
    if (length < 0) return false;
    value.resize(static_cast<std::size_t>(length));
    length = ::fgetxattr(from.get(), name, value.data(), value.size());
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

// A draft beside the file of the name in the folder that can stand in for it: the old file's
// owner, group and mode (a new file gets what a new file would). None is made when there can be
// none, as for another user's file where this user may not give the draft away: renamed over it,
// the draft would make the file this user's, a shared table a member's.
Draft openDraft(int folder, const std::string& target, const struct stat* old) {
  Draft draft = makeDraft(folder, target, kStaleDraftAge);
  if (!draft.file.valid()) return draft;
  const int descriptor = draft.file.get();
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
          (copyAttributes(folder, target, descriptor) && !missesHiddenAttributes(descriptor))) &&
         ::fstat(descriptor, &made) == 0 && (made.st_mode & 07777) == mode &&
         (old == nullptr || (made.st_uid == old->st_uid && made.st_gid == old->st_gid));
  if (!kept) {
    ::unlinkat(folder, draft.name.c_str(), 0);
    return Draft{};
  }
  return draft;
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
// Every step works from the descriptor of the folder that the name's walk reached, by the file's
// own name: a folder of the name turned into a link meanwhile leads the save nowhere else.
void SafeSave::start(FollowedName target, FileIdentity loaded) {
  if (!target.folder.valid()) raiseRunError(openFailureCode(target.error));
  const int at = target.folder.get();
  const std::string& name = target.name;
  struct stat status {};
  bool exists = false;
  if (::fstatat(at, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    exists = true;
    if (S_ISDIR(status.st_mode)) raiseRunError(kPathAccessError);
    // Only an ordinary file can be replaced by the new one.
    if (!S_ISREG(status.st_mode)) raiseRunError(kDeviceUnavailable);
    // A file without write permission is read-only, also for a user the system lets write it.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) raiseRunError(kPathAccessError);
    if (::faccessat(at, name.c_str(), W_OK, 0) != 0) raiseRunError(openFailureCode(errno));
    // Another file than the one loaded: the name was changed meanwhile, by someone else.
    if (loaded.known() && identityOf(status) != loaded) raiseRunError(kPathAccessError);
  } else if (errno != ENOENT) {
    raiseRunError(openFailureCode(errno));
  }

  // Drafts of killed saves of this user's; strategy files have no lock under which every draft
  // would be known to be no one's, should the file system have no locks of its own.
  removeDrafts(at, name, kStaleDraftAge);

  // A file with other names is written in place, so that every name sees the new contents.
  Draft draft = kSaveThroughDraft && (!exists || status.st_nlink == 1)
                    ? openDraft(at, name, exists ? &status : nullptr)
                    : Draft{};
  FileDescriptor file = std::move(draft.file);
  if (file.valid()) {
    // The draft's lock stays held through this second descriptor until the draft is renamed
    // over the file or removed, after the first is closed.
    draftHold_.reset(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
    if (!draftHold_.valid()) {
      ::unlinkat(at, draft.name.c_str(), 0);
      raiseRunError(kTooManyFiles);
    }
  } else {
    draft.name.clear();
    const mode_t mode = newFileMode();
    file.reset(retryOnInterrupt(
        [&] { return openInFolder(at, name, O_WRONLY | O_CREAT | O_CLOEXEC, mode); }));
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
  folder_ = std::move(target.folder);
  draftName_ = std::move(draft.name);
  target_ = std::move(target.name);
}

void SafeSave::discard() noexcept {
  file_.reset();
  if (!draftName_.empty()) ::unlinkat(folder_.get(), draftName_.c_str(), 0);
  draftHold_.reset();
  folder_.reset();
  draftName_.clear();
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
  if (draftName_.empty()) return;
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
  file_.reset(
      retryOnInterrupt([&] { return openInFolder(folder_.get(), target_, O_WRONLY | O_CLOEXEC); }));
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
  if (draftName_.empty()) {
    const int failure = rewriteInPlace(file_.get(), contents_);
    if (failure != 0) fail(failure);
  } else if (::fsync(file_.get()) != 0) {
    fail(transferFailureCode(errno));
  }
  if (const int error = file_.close(); error != 0) fail(transferFailureCode(error));
  if (!draftName_.empty()) {
    const int at = folder_.get();
    // Not over another file than the one loaded, should the name have been changed meanwhile.
    struct stat status {};
    if (expected_.known() && ::fstatat(at, target_.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        identityOf(status) != expected_) {
      fail(kPathAccessError);
    }
    if (::renameat(at, draftName_.c_str(), at, target_.c_str()) == 0) {
      syncDirectory(at);
    } else if (const int error = errno;
               (error == EPERM || error == EACCES || error == EBUSY || error == EXDEV) &&
               replaced_.known()) {
      // Refused where the file itself may still be written: another user's file in a sticky
      // folder, a file mounted on its name, a name on another file system.
      ::unlinkat(at, draftName_.c_str(), 0);
      draftName_.clear();
      draftHold_.reset();
      rewriteTargetInPlace();
    } else {
      fail(openFailureCode(error));
    }
  }
  draftName_.clear();  // the draft is the file now
  discard();
}

}  // namespace cardvale
