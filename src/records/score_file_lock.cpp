#include "records/score_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "records/draft_file.h"
#include "records/score_file.h"

namespace cardvale {

namespace {

int openFolder(const std::string& folder) {
  int descriptor;
  do {
    descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

}  // namespace

// The lock is an flock on the folder itself, not on the score file or a file of its own: a save
// renames a new file over the old one, so a lock held on the file would stay with the replaced
// one, and a lock file would be one more thing left in the player's folder. The system drops the
// lock when the process ends, however it ends, so a killed game never blocks the next one.
// It is the folder that really holds the score file, also when CARDVALE.HST is a link to a file
// elsewhere: that is where its drafts are made, and where games of other folders meet.
ScoreFileLock::ScoreFileLock() {
  std::string folder = ".";
  std::string fileName(kScoreFileName);
  char resolved[PATH_MAX];
  if (::realpath(fileName.c_str(), resolved) != nullptr) {
    const std::string path = resolved;
    const std::size_t slash = path.rfind('/');
    folder = slash == 0 ? "/" : path.substr(0, slash);
    fileName = path.substr(slash + 1);
  }
  int descriptor = openFolder(folder);
  if (descriptor < 0 && folder != ".") {
    // A folder this user may not list: lock the working folder, but clean up nothing.
    descriptor = openFolder(".");
    folder.clear();
  }
  if (descriptor < 0) return;  // the load then reports what is wrong with the folder
  int result;
  do {
    result = ::flock(descriptor, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {  // a file system without locks: go on as a lone game would
    ::close(descriptor);
    return;
  }
  descriptor_ = descriptor;

  // Every save of the score file happens under this lock, so a draft found now is no one's.
  if (!folder.empty()) removeDrafts(folder, fileName);
}

void ScoreFileLock::release() {
  if (descriptor_ < 0) return;
  ::close(descriptor_);  // closing the only descriptor drops the flock
  descriptor_ = -1;
}

}  // namespace cardvale
