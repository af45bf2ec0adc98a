#include "records/draft_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include "records/file_identity.h"

namespace cardvale {

namespace {

constexpr std::size_t kMaxFileName = 255;
constexpr std::size_t kSuffixLength = 6;
constexpr std::string_view kDigits =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Every user's number, times the slots and with the last slot added, fits in the suffix.
static_assert((std::uint64_t{1} << 32) * kDraftSlots <= std::uint64_t{62} * 62 * 62 * 62 * 62 * 62);

bool isLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The file's name as the draft carries it: cut so that the whole draft name fits in 255 bytes.
std::string_view draftBase(std::string_view fileName) {
  const std::size_t room = kMaxFileName - 1 - kDraftMark.size() - kSuffixLength;
  return fileName.substr(0, std::min(fileName.size(), room));
}

// Six letters or digits that spell the user's number and the slot, in base 62.
std::string slotSuffix(uid_t user, int slot) {
  std::string suffix(kSuffixLength, '0');
  auto rest = static_cast<std::uint64_t>(user) * kDraftSlots + static_cast<std::uint64_t>(slot);
  for (std::size_t i = kSuffixLength; i-- > 0; rest /= kDigits.size()) {
    suffix[i] = kDigits[rest % kDigits.size()];
  }
  return suffix;
}

// Whether the file of the name in the folder is still the one that was opened.
bool stillNamed(int folder, const std::string& name, int file) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(file, &opened) == 0 &&
         ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         identityOf(opened) == identityOf(named);
}

// A draft that a killed save left at the name is removed: a regular file of this user's with one
// name, not a link or a folder, that no save holds; where the file system has no locks, one not
// changed since before (when there is an age). True when the name is free now.
bool removeIfLeft(int folder, const std::string& draft, std::chrono::seconds olderThan) {
  struct stat status {};
  if (::fstatat(folder, draft.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || status.st_nlink != 1) {
    return false;
  }
  // A draft gets the mode of the file it stands in for, which may let its owner only write it.
  FileDescriptor file(
      ::openat(folder, draft.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid() && errno == EACCES) {
    file.reset(::openat(folder, draft.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  }
  if (!file.valid()) return false;
  if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK || errno == EINTR) return false;  // a save going on holds it
    const std::time_t before = std::time(nullptr) - static_cast<std::time_t>(olderThan.count());
    if (olderThan.count() > 0 && status.st_mtime > before) return false;
  }
  // Locked, it is no save's: removed, if its name still leads to it.
  return stillNamed(folder, draft, file.get()) && ::unlinkat(folder, draft.c_str(), 0) == 0;
}

}  // namespace

std::string draftName(std::string_view fileName, uid_t user, int slot) {
  return "." + std::string(draftBase(fileName)) + std::string(kDraftMark) + slotSuffix(user, slot);
}

bool isDraftName(std::string_view entry, std::string_view fileName) {
  const std::string_view base = draftBase(fileName);
  const std::size_t prefix = 1 + base.size() + kDraftMark.size();
  if (entry.size() != prefix + kSuffixLength || entry[0] != '.') return false;
  if (entry.substr(1, base.size()) != base) return false;
  if (entry.substr(1 + base.size(), kDraftMark.size()) != kDraftMark) return false;
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix), entry.end(),
                     isLetterOrDigit);
}

Draft makeDraft(int folder, std::string_view fileName, std::chrono::seconds olderThan) {
  for (int slot = 0; slot < kDraftSlots; ++slot) {
    Draft draft{FileDescriptor{}, draftName(fileName, ::geteuid(), slot)};
    // A second try where a killed save's draft was just removed, or a clean-up of another save's
    // took this one as it was made.
    for (int attempt = 0; attempt < 2; ++attempt) {
      draft.file.reset(::openat(folder, draft.name.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      if (!draft.file.valid()) {
        if (errno != EEXIST) return Draft{};
        if (!removeIfLeft(folder, draft.name, olderThan)) break;  // held: the next slot
        continue;
      }
      const bool held = ::flock(draft.file.get(), LOCK_EX | LOCK_NB) == 0 ||
                        (errno != EWOULDBLOCK && errno != EINTR);  // a file system without locks
      if (held && stillNamed(folder, draft.name, draft.file.get())) return draft;
      draft.file.reset();
    }
  }
  errno = EEXIST;
  return Draft{};
}

void removeDrafts(int folder, std::string_view fileName, std::chrono::seconds olderThan) {
  for (int slot = 0; slot < kDraftSlots; ++slot) {
    removeIfLeft(folder, draftName(fileName, ::geteuid(), slot), olderThan);
  }
}

}  // namespace cardvale
