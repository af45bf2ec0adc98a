#include "records/draft_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

#include "core/directory_stream.h"
#include "core/file_descriptor.h"

namespace cardvale {

namespace {

constexpr std::size_t kMaxFileName = 255;
constexpr std::size_t kSuffixLength = 6;  // mkostemp's XXXXXX

bool isLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The file's name as the draft carries it: cut so that the whole draft name fits in 255 bytes.
std::string_view draftBase(std::string_view fileName) {
  const std::size_t room = kMaxFileName - 1 - kDraftMark.size() - kSuffixLength;
  return fileName.substr(0, std::min(fileName.size(), room));
}

// Six letters or digits that spell the user's number, in base 62.
std::string userSuffix(uid_t user) {
  constexpr std::string_view kDigits =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string suffix(kSuffixLength, '0');
  auto rest = static_cast<std::uint64_t>(user);
  for (std::size_t i = kSuffixLength; i-- > 0; rest /= kDigits.size()) {
    suffix[i] = kDigits[rest % kDigits.size()];
  }
  return suffix;
}

// A regular file of this user's with one name, not changed since before (when there is an age),
// is a draft a killed save left: removed.
void removeIfLeft(int folder, const std::string& draft, std::chrono::seconds olderThan,
                  std::time_t before) {
  // Only what a game of this user made: a plain file with one name, not a link or a folder.
  struct stat status {};
  if (::fstatat(folder, draft.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || status.st_nlink != 1) return;
  if (olderThan.count() > 0 && status.st_mtime > before) return;
  ::unlinkat(folder, draft.c_str(), 0);
}

}  // namespace

std::string draftPattern(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, baseStart) + "." + std::string(draftBase(path.substr(baseStart))) +
         std::string(kDraftMark) + std::string(kSuffixLength, 'X');
}

std::string userDraftPath(const std::string& path, uid_t user) {
  std::string draft = draftPattern(path);
  draft.replace(draft.size() - kSuffixLength, kSuffixLength, userSuffix(user));
  return draft;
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

void removeDrafts(const std::string& folder, std::string_view fileName,
                  std::chrono::seconds olderThan) {
  const std::time_t before = std::time(nullptr) - static_cast<std::time_t>(olderThan.count());
  DirectoryStream directory(folder);
  if (!directory.isOpen()) {
    // Not to be listed: the draft this user's saves make there has a name known beforehand.
    const FileDescriptor unlisted(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!unlisted.valid()) return;
    const std::string draft = userDraftPath(std::string(fileName), ::geteuid());
    removeIfLeft(unlisted.get(), draft, olderThan, before);
    return;
  }
  std::vector<std::string> drafts;
  while (const dirent* entry = directory.next()) {
    if (isDraftName(entry->d_name, fileName)) drafts.emplace_back(entry->d_name);
  }
  for (const std::string& draft : drafts) {
    removeIfLeft(directory.descriptor(), draft, olderThan, before);
  }
}

}  // namespace cardvale
