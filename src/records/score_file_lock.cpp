#include "records/score_file_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>
#include <vector>

#include "records/score_file.h"

namespace cardvale {

// The lock is an flock on the folder itself, not on the score file or a file of its own: a save
// renames a new file over the old one, so a lock held on the file would stay with the replaced
// one, and a lock file would be one more thing left in the player's folder. The system drops the
// lock when the process ends, however it ends, so a killed game never blocks the next one.
ScoreFileLock::ScoreFileLock() {
  int descriptor;
  do {
    descriptor = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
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
  std::vector<std::string> drafts;
  if (DIR* folder = ::opendir(".")) {
    while (const dirent* entry = ::readdir(folder)) {
      if (isScoreFileDraft(entry->d_name)) drafts.emplace_back(entry->d_name);
    }
    ::closedir(folder);
  }
  for (const std::string& draft : drafts) ::unlink(draft.c_str());
}

void ScoreFileLock::release() {
  if (descriptor_ < 0) return;
  ::close(descriptor_);  // closing the only descriptor drops the flock
  descriptor_ = -1;
}

bool isScoreFileDraft(std::string_view name) {
  constexpr std::size_t kSuffix = 7;  // ".XXXXXX", as the record file makes it unique
  if (name.size() != kScoreFileName.size() + kSuffix) return false;
  if (name.substr(0, kScoreFileName.size()) != kScoreFileName) return false;
  if (name[kScoreFileName.size()] != '.') return false;
  for (char c : name.substr(kScoreFileName.size() + 1)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace cardvale
