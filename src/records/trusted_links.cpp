#include "records/trusted_links.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <deque>
#include <vector>

namespace cardvale {

namespace {

// As many links in a row as the system itself follows.
constexpr int kMaxLinks = 40;

// The parts of a name between its slashes, empty ones and "." left out.
void pushParts(const std::string& name, std::deque<std::string>& parts) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    std::string part = name.substr(start, slash - start);
    if (!part.empty() && part != ".") found.push_back(std::move(part));
    start = slash + 1;
  }
  parts.insert(parts.begin(), found.begin(), found.end());
}

std::string joined(const std::string& folder, const std::string& part) {
  if (folder.empty()) return part;
  return folder.back() == '/' ? folder + part : folder + "/" + part;
}

// The folder above a name that holds no link: its last part taken off.
std::string parentOf(const std::string& path) {
  if (path.empty()) return "..";
  if (path == "/") return path;
  const std::size_t slash = path.rfind('/');
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (last == "..") return path + "/..";
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The player's links and the administrator's; not those of the folder's owner, who may be any
// neighbour that made a folder the players share.
bool trustedLinkOwner(uid_t owner) {
  return owner == ::geteuid() || owner == 0;
}

}  // namespace

// The name is taken apart and built again part by part. Each part already built holds no link,
// so ".." after it is the folder above it, as the system would find it.
FollowedName followTrustedLinks(const std::string& path) {
  FollowedName name{path.empty() || path.front() != '/' ? "" : "/", FollowedName::Result::Followed};
  std::deque<std::string> parts;
  pushParts(path, parts);
  int links = 0;
  while (!parts.empty()) {
    std::string part = std::move(parts.front());
    parts.pop_front();
    if (part == "..") {
      name.path = parentOf(name.path);
      continue;
    }
    const std::string next = joined(name.path, part);
    struct stat status {};
    if (::lstat(next.c_str(), &status) != 0) {
      // Missing, or not to be looked into: the open that follows tells what is wrong.
      name.path = next;
      for (const std::string& rest : parts) name.path = joined(name.path, rest);
      break;
    }
    if (!S_ISLNK(status.st_mode)) {
      name.path = next;
      continue;
    }
    if (++links > kMaxLinks) {
      name.result = FollowedName::Result::TooManyLinks;
      return name;
    }
    if (!trustedLinkOwner(status.st_uid)) {
      name.result = FollowedName::Result::Untrusted;
      name.path = next;
      return name;
    }
    std::vector<char> target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) +
                             1);
    const ssize_t length = ::readlink(next.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
      // Changed since it was looked at: refused, as a link not to be followed.
      name.result = FollowedName::Result::Untrusted;
      name.path = next;
      return name;
    }
    const std::string destination(target.data(), static_cast<std::size_t>(length));
    // A link's destination is relative to the folder that holds the link.
    if (destination.front() == '/') name.path = "/";
    pushParts(destination, parts);
  }
  if (name.path.empty()) name.path = ".";
  return name;
}

int openWithoutLinks(const std::string& path, int flags, mode_t mode) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(SYS_openat2)
  open_how how{};
  how.flags = static_cast<unsigned>(flags | O_NOFOLLOW);
  how.mode = (flags & O_CREAT) != 0 ? mode : 0u;
  how.resolve = RESOLVE_NO_SYMLINKS;
  const long opened = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
  // An older system, or one whose sandbox forbids the call: the plain open below.
  if (opened >= 0 || (errno != ENOSYS && errno != EPERM)) return static_cast<int>(opened);
#endif
  return ::open(path.c_str(), flags | O_NOFOLLOW, mode);
}

}  // namespace cardvale
