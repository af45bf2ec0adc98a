#include "launcher/folder_choice.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

#include "records/score_file.h"
#include "records/trusted_links.h"

namespace cardvale {

namespace {

// A name of an ordinary file, itself or through links that may be trusted: a link that another
// user put in a shared folder does not make it the player's.
bool isFile(const std::string& path) {
  const FollowedName followed = followTrustedLinks(path);
  struct stat status {};
  return followed.result == FollowedName::Result::Followed && followed.folder.valid() &&
         ::fstatat(followed.folder.get(), followed.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) ==
             0 &&
         S_ISREG(status.st_mode);
}

}  // namespace

// A folder, a dangling link or another user's link of that name is no score file to play with.
bool startFolderHasScoreFile() {
  return isFile(std::string(kScoreFileName));
}

std::string userGameFolder(std::string& why) {
  // A relative XDG_DATA_HOME is not valid and is ignored, as the base-directory rules say.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/cardvale";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/cardvale";
  why = "there is no folder to play in: neither XDG_DATA_HOME nor HOME is set to a full path";
  return {};
}

bool scoreFileIsTemplate(const std::string& folder, const std::string& scoreTemplate) {
  struct stat scoreFile {};
  struct stat original {};
  return ::stat((folder + "/" + std::string(kScoreFileName)).c_str(), &scoreFile) == 0 &&
         ::stat(scoreTemplate.c_str(), &original) == 0 && scoreFile.st_dev == original.st_dev &&
         scoreFile.st_ino == original.st_ino;
}

}  // namespace cardvale
