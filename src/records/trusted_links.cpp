#include "records/trusted_links.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A folder's descriptor that serves only to look up names in it.
#if defined(__EMSCRIPTEN__)
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#endif

// One part of a name as found in its folder: what it is (a link itself, not what it names) and a
// descriptor of it, to be walked through or read; not there, and errno, when nothing can be
// found.
struct Part {
  bool there = false;
  int error = 0;
  FileDescriptor found;
  struct stat status {};
};

Part lookUp(int folder, const std::string& part) {
  Part looked;
#if defined(__EMSCRIPTEN__)
  // The browser's storage holds no links: a folder is opened to be walked through, anything else
  // only looked at.
  looked.there = ::fstatat(folder, part.c_str(), &looked.status, AT_SYMLINK_NOFOLLOW) == 0;
  if (looked.there && S_ISDIR(looked.status.st_mode)) {
    looked.found.reset(::openat(folder, part.c_str(), kFolderFlags | O_NOFOLLOW));
    looked.there = looked.found.valid();
  }
#else
  looked.found.reset(::openat(folder, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  looked.there = looked.found.valid() && ::fstat(looked.found.get(), &looked.status) == 0;
#endif
  if (!looked.there) looked.error = errno;
  return looked;
}

// The destination of the link that was looked up, read from that very link; empty when it
// cannot be read.
std::string destinationOf(const Part& link, int folder, const std::string& part) {
  std::vector<char> target(
      static_cast<std::size_t>(link.status.st_size > 0 ? link.status.st_size : 255) + 1);
#if defined(__EMSCRIPTEN__)
  const ssize_t length = ::readlinkat(folder, part.c_str(), target.data(), target.size());
#else
  static_cast<void>(folder);
  static_cast<void>(part);
  const ssize_t length = ::readlinkat(link.found.get(), "", target.data(), target.size());
#endif
  if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return {};
  return std::string(target.data(), static_cast<std::size_t>(length));
}

}  // namespace

// The name is taken apart and built again part by part, each part found in the folder reached
// before it. Each part already built holds no link, so ".." after it is the folder above it, as
// the system would find it.
FollowedName followTrustedLinks(const std::string& path) {
  const bool absolute = !path.empty() && path.front() == '/';
  FollowedName name;
  name.path = absolute ? "/" : "";
  FileDescriptor folder(::open(absolute ? "/" : ".", kFolderFlags));
  name.name = ".";
  if (!folder.valid()) name.error = errno;
  std::deque<std::string> parts;
  pushParts(path, parts);
  int links = 0;
  while (!parts.empty() && folder.valid()) {
    std::string part = std::move(parts.front());
    parts.pop_front();
    if (part == "..") {
      name.path = parentOf(name.path);
      folder.reset(::openat(folder.get(), "..", kFolderFlags));
      if (!folder.valid()) name.error = errno;
      continue;
    }
    const std::string next = joined(name.path, part);
    Part looked = lookUp(folder.get(), part);
    if (!looked.there) {
      // Missing, or not to be looked into: the open that follows tells what is wrong. A missing
      // file in a folder that is there is reached, to be made.
      name.path = next;
      for (const std::string& rest : parts) name.path = joined(name.path, rest);
      name.name = std::move(part);
      if (!parts.empty() || looked.error != ENOENT) {
        name.error = looked.error;
        folder.reset();
      }
      break;
    }
    if (!S_ISLNK(looked.status.st_mode)) {
      name.path = next;
      name.name = std::move(part);
      if (parts.empty()) break;
      if (!S_ISDIR(looked.status.st_mode)) {
        for (const std::string& rest : parts) name.path = joined(name.path, rest);
        name.error = ENOTDIR;
        folder.reset();
        break;
      }
      folder = std::move(looked.found);
      name.name = ".";
      continue;
    }
    if (++links > kMaxLinks) {
      name.result = FollowedName::Result::TooManyLinks;
      return name;
    }
    if (!trustedLinkOwner(looked.status.st_uid)) {
      name.result = FollowedName::Result::Untrusted;
      name.path = next;
      return name;
    }
    const std::string destination = destinationOf(looked, folder.get(), part);
    if (destination.empty()) {
      // Gone since it was looked up: refused, as a link not to be followed.
      name.result = FollowedName::Result::Untrusted;
      name.path = next;
      return name;
    }
    // A link's destination is relative to the folder that holds the link.
    if (destination.front() == '/') {
      name.path = "/";
      folder.reset(::open("/", kFolderFlags));
      if (!folder.valid()) name.error = errno;
    }
    name.name = ".";
    pushParts(destination, parts);
  }
  if (name.path.empty()) name.path = ".";
  name.folder = std::move(folder);
  return name;
}

int openInFolder(int folder, const std::string& name, int flags, mode_t mode) {
  return ::openat(folder, name.c_str(), flags | O_NOFOLLOW, mode);
}

int openFollowed(const FollowedName& name, int flags, mode_t mode) {
  if (!name.folder.valid()) {
    errno = name.error;
    return -1;
  }
  return openInFolder(name.folder.get(), name.name, flags, mode);
}

}  // namespace cardvale
