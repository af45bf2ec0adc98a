#include "records/score_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <utility>

#include "core/file_descriptor.h"
#include "core/retry_on_interrupt.h"
#include "core/run_error.h"
#include "records/draft_file.h"
#include "records/file_identity.h"
#include "records/record_file.h"
#include "records/score_file.h"
#include "records/trusted_links.h"

namespace cardvale {

namespace {

// How long a game waits for another to finish with the score file: long enough that a slow disk
// or a busy machine never costs a game, while a game stopped (Ctrl-Z) with the file held does
// not hold every other game for ever.
constexpr std::chrono::seconds kLongestWait{30};
// How long a game waits before it says that it waits.
constexpr std::chrono::seconds kQuietWait{1};
constexpr useconds_t kRetryMicroseconds = 20000;

// Tells the waiting game's player that it waits, once, and that the wait is over, at the latest
// when the wait is left.
class WaitTeller {
 public:
  WaitTeller(const LockWaitNotice& notice, std::chrono::steady_clock::time_point started)
      : notice_(notice), started_(started) {}
  ~WaitTeller() {
    try {
      over();
    } catch (...) {
      // The game goes on, or is already ending on its error screen, either way.
    }
  }
  WaitTeller(const WaitTeller&) = delete;
  WaitTeller& operator=(const WaitTeller&) = delete;
  void waiting(std::chrono::steady_clock::time_point now) {
    if (told_ || now - started_ < kQuietWait) return;
    told_ = true;
    if (notice_) notice_(true);
  }
  void over() {
    if (!told_) return;
    told_ = false;
    if (notice_) notice_(false);
  }

 private:
  const LockWaitNotice& notice_;
  std::chrono::steady_clock::time_point started_;
  bool told_ = false;
};

}  // namespace

// The lock is an flock on the score file itself, on the file the name leads to (through links
// that may be trusted), so games that reach one file through other folders, hard links or a
// folder they may not list meet on it, and no lock file is left behind. A save may rename a new
// file over the name while another game waits on the old one: once it has the lock, that game
// checks that the name still leads to the file it locked, and otherwise locks the new one. The
// system drops the lock when the process ends, however it ends, so a killed game never blocks
// the next one.
ScoreFileLock::ScoreFileLock(const LockWaitNotice& notice) {
  markStep(Step::kScoreLoad);  // the first part of reading the score file
  tabs_.acquire();
  const auto started = std::chrono::steady_clock::now();
  const auto deadline = started + kLongestWait;
  WaitTeller teller(notice, started);
  FollowedName name;
  for (;;) {
    name = followTrustedLinks(std::string(kScoreFileName));
    // Nothing to lock: the load then says what is wrong with the file. The file is opened, and
    // looked at again after the lock, by its own name in the folder that the walk reached.
    if (name.result != FollowedName::Result::Followed) return;
    FileDescriptor opened(
        retryOnInterrupt([&] { return openFollowed(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC); }));
    if (!opened.valid()) return;
    struct stat locked {};
    if (::fstat(opened.get(), &locked) != 0 || !S_ISREG(locked.st_mode)) return;
    int result;
    for (;;) {
      result = retryOnInterrupt([&] { return ::flock(opened.get(), LOCK_EX | LOCK_NB); });
      if (result == 0 || errno != EWOULDBLOCK) break;
      const auto now = std::chrono::steady_clock::now();
      if (now >= deadline) {
        opened.reset();
        release();
        raiseRunError(kPermissionDenied);  // another game holds the file
      }
      teller.waiting(now);
      ::usleep(kRetryMicroseconds);
    }
    if (result != 0) return;  // a file system without locks: go on as a lone game would
    struct stat named {};
    if (::fstatat(name.folder.get(), name.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        identityOf(named) == identityOf(locked)) {
      descriptor_ = std::move(opened);
      break;
    }
  }

  // Every save of the score file happens under this lock, so a draft found now beside the file
  // is no one's, on a file system without locks too.
  removeDrafts(name.folder.get(), name.name);
}

void ScoreFileLock::release() {
  tabs_.release();
  descriptor_.reset();  // closing the only descriptor drops the flock
}

}  // namespace cardvale
