#include "platform/terminal/plain_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <thread>

#include "core/retry_on_interrupt.h"
#include "platform/cp437_glyphs.h"
#include "platform/terminal/terminal_platform.h"
#include "platform/terminal/terminal_signals.h"

namespace cardvale {

namespace {

double monotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

PlainPlatform::PlainPlatform() {
  openSignalWakeUp(wakeRead_, wakeWrite_, undo_);
  installTerminalSignals(undo_);
  undo_.push_back(ignoreFileSizeSignal());
  // A reader that has gone is seen by the write that fails, as a terminal that has gone.
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old);
  undo_.push_back([old] { sigaction(SIGPIPE, &old, nullptr); });
  terminal_ = isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &savedModes_) == 0;
  if (terminal_) {
    keepModesToRestore(savedModes_, false);
    static bool atExitRegistered = false;
    if (!atExitRegistered) atExitRegistered = std::atexit(restoreTerminalNow) == 0;
  }
  setUp();
  lastByteTime_ = monotonicNow();
}

PlainPlatform::~PlainPlatform() {
  flush();
  tearDown();
  while (!undo_.empty()) {
    undo_.back()();
    undo_.pop_back();
  }
}

// On a terminal: each key at once and unechoed, since the game echoes what is typed at a line
// question; Ctrl-C and Ctrl-Z act as ever, and the output keeps its line ends.
void PlainPlatform::setUp() {
  if (!terminal_) return;
  termios modes = savedModes_;
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  noteTerminalSetUp(true);
}

void PlainPlatform::tearDown() {
  if (!terminal_) return;
  noteTerminalSetUp(false);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes_);
}

// Ctrl-Z: give the terminal its modes back, stop, and take it again on resuming.
void PlainPlatform::handleSignals() {
  if (!terminalSignalNoted()) return;
  if (takeTerminalSignal(TerminalSignal::Stop)) {
    flush();
    tearDown();
    stopAsAsked();
    setUp();
  }
  if (takeTerminalSignal(TerminalSignal::Resume)) {
    tearDown();
    setUp();
  }
  // A stream has no size to follow.
  static_cast<void>(takeTerminalSignal(TerminalSignal::Resize));
}

void PlainPlatform::write(std::string_view text) {
  out_ += cp437Words(text);
  // A line, or an echoed key, goes out as soon as it is complete.
  flush();
}

void PlainPlatform::flush() {
  std::string_view bytes = out_;
  while (!bytes.empty() && !outputGone_) {
    const ssize_t written =
        retryOnInterrupt([&] { return ::write(STDOUT_FILENO, bytes.data(), bytes.size()); });
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, 100);
    } else {
      // No one reads the stream any more: the game ends at its next wait, as when the
      // terminal goes away.
      outputGone_ = true;
      gone_ = true;
      keys_.clear();
    }
  }
  out_.clear();
}

bool PlainPlatform::readInput(int timeoutMilliseconds) {
  // The keys read before the end are still played; the game ends at its next wait.
  if (gone_) {
    if (keys_.empty()) throw TerminalGone{};
    return false;
  }
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}};
  const int ready = poll(fds, 2, timeoutMilliseconds);
  if (ready <= 0) {
    if (ready < 0 && errno != EINTR && errno != EAGAIN) gone_ = true;
    return false;
  }
  if (fds[1].revents != 0) {
    char drain[64];
    while (::read(wakeRead_.get(), drain, sizeof drain) > 0) {
    }
  }
  if (fds[0].revents == 0) return false;
  char bytes[256];
  const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (count <= 0) {
    // The end of the input: as when the terminal goes away.
    gone_ = true;
    return false;
  }
  const double now = monotonicNow();
  const std::vector<Key> keys =
      decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)), now - lastByteTime_);
  keys_.insert(keys_.end(), keys.begin(), keys.end());
  lastByteTime_ = now;
  return true;
}

std::optional<Key> PlainPlatform::takeKey() {
  handleSignals();
  if (keys_.empty() && !gone_) {
    while (readInput(0)) {
    }
    if (keys_.empty() && decoder_.waiting()) {
      const std::vector<Key> keys = decoder_.idle(monotonicNow() - lastByteTime_);
      keys_.insert(keys_.end(), keys.begin(), keys.end());
    }
  }
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void PlainPlatform::waitForKey() {
  flush();
  for (;;) {
    handleSignals();
    if (!keys_.empty()) return;
    int timeout = -1;
    if (decoder_.waiting()) {
      const double left = KeyDecoder::kEscapeWait - (monotonicNow() - lastByteTime_);
      if (left <= 0) {
        const std::vector<Key> keys = decoder_.idle(monotonicNow() - lastByteTime_);
        keys_.insert(keys_.end(), keys.begin(), keys.end());
        continue;
      }
      timeout = static_cast<int>(left * 1000) + 1;
    }
    readInput(timeout);
  }
}

// The dealer's pauses and the shuffle's are kept, as on the screen; keys typed meanwhile wait.
void PlainPlatform::sleepFor(double seconds) {
  flush();
  if (seconds <= 0) return;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double PlainPlatform::secondsSinceMidnight() {
  return clock_.secondsSinceMidnight();
}

CalendarDate PlainPlatform::today() {
  return LocalClock::today();
}

}  // namespace cardvale
