#include "records/trusted_links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "records/path_parts.h"

namespace cardvale {

namespace {

// As many links in a row as the system itself follows.
constexpr int kMaxLinks = 40;

bool trusted(const struct stat& link, const std::string& path) {
  if (link.st_uid == ::geteuid()) return true;
  struct stat folder {};
  return ::stat(folderOf(path).c_str(), &folder) == 0 && folder.st_uid == link.st_uid;
}

}  // namespace

FollowedName followTrustedLinks(const std::string& path) {
  FollowedName name{path, FollowedName::Result::Followed};
  for (int hop = 0;; ++hop) {
    struct stat status {};
    // Missing, or not to be looked at: the open that follows tells what is wrong.
    if (::lstat(name.path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
    if (hop == kMaxLinks) {
      name.result = FollowedName::Result::TooManyLinks;
      return name;
    }
    if (!trusted(status, name.path)) {
      name.result = FollowedName::Result::Untrusted;
      return name;
    }
    std::vector<char> target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) +
                             1);
    const ssize_t length = ::readlink(name.path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return name;
    std::string next(target.data(), static_cast<std::size_t>(length));
    if (next.empty()) return name;
    // A relative link is relative to the folder that holds it.
    name.path = next.front() == '/' ? next : folderOf(name.path) + "/" + next;
  }
}

}  // namespace cardvale
