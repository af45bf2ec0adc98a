#pragma once
// Holds the score file locked from the load of the score board to its save, so that two games
// ending at the same moment are both counted, whatever folders and names lead them to the file.
#include <functional>

#include "core/file_descriptor.h"
#include "records/tabs_lock.h"

namespace cardvale {

// Told with true once a game has waited about a second for another, so that it can say so, and
// with false when the wait ends, however it ends.
using LockWaitNotice = std::function<void(bool waiting)>;

class ScoreFileLock {
 public:
  // Waits until no other game holds the score file, up to thirty seconds (then code 70, at step
  // 5100); then removes the drafts that this user's games left beside it when killed while
  // saving. Holds nothing when the file cannot be opened: the load then says why.
  explicit ScoreFileLock(const LockWaitNotice& notice = {});
  ~ScoreFileLock() { release(); }
  ScoreFileLock(const ScoreFileLock&) = delete;
  ScoreFileLock& operator=(const ScoreFileLock&) = delete;

  // Lets the next game go on; releasing twice does nothing.
  void release();
  bool held() const { return descriptor_.valid(); }

 private:
  TabsLock tabs_;  // in a web page: the lock that the page's tabs share
  FileDescriptor descriptor_;
};

}  // namespace cardvale
