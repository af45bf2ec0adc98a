#include "platform/terminal/terminal_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "core/retry_on_interrupt.h"
#include "platform/terminal/terminal_sequences.h"
#include "platform/terminal/terminal_signals.h"

namespace cardvale {

namespace {

// With no key waiting, the keyboard is looked at (a system call) at most this often by takeKey:
// a loop polling for keys sees a key typed within a millisecond.
constexpr double kKeyCheckInterval = 0.001;

double monotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

bool terminalAvailable(std::string& why) {
  if (!isatty(STDIN_FILENO)) {
    why = "standard input is not a terminal";
    return false;
  }
  if (!isatty(STDOUT_FILENO)) {
    why = "standard output is not a terminal";
    return false;
  }
  return true;
}

TerminalPlatform::TerminalPlatform() {
  std::string why;
  if (!terminalAvailable(why)) throw std::runtime_error(why);
  if (tcgetattr(STDIN_FILENO, &savedModes_) != 0) {
    throw std::runtime_error(std::string("Cannot read the terminal's modes: ") +
                             std::strerror(errno));
  }
  keepModesToRestore(savedModes_);

  openSignalWakeUp(wakeRead_, wakeWrite_, processUndo_);

  installTerminalSignals(processUndo_);
  processUndo_.push_back(ignoreFileSizeSignal());
  // A path out that skips the destructor (std::exit) still gets the terminal back.
  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(restoreTerminalNow) == 0;

  setUp();
  lastByteTime_ = monotonicNow();
}

TerminalPlatform::~TerminalPlatform() {
  tearDown();
  while (!processUndo_.empty()) {
    processUndo_.back()();
    processUndo_.pop_back();
  }
}

// Raw keys, alternate screen, no autowrap, hidden cursor; each step with its undo.
void TerminalPlatform::setUp() {
  termios raw = savedModes_;
  // The flags are ints; their complements are masks of the unsigned flag words.
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  // ISIG stays on: Ctrl-C ends the game and Ctrl-Z suspends it, through the handlers.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
  noteTerminalSetUp(true);
  terminalUndo_.push_back([this] {
    noteTerminalSetUp(false);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes_);
  });

  struct Step {
    const char* enter;
    const char* leave;
  };
  // The last step has nothing to set up: leaving resets the colours before the screen goes back.
  const Step steps[] = {
      {sequences::kEnterAlternateScreen, sequences::kLeaveAlternateScreen},
      {sequences::kAutowrapOff, sequences::kAutowrapOn},
      {sequences::kHideCursor, sequences::kShowCursor},
      {"", sequences::kResetColors},
  };
  for (const Step& step : steps) {
    writeOut(step.enter);
    terminalUndo_.push_back([this, leave = step.leave] { writeOut(leave); });
  }
  readSize();
  encoder_.forget();
  tooSmallShown_ = false;
}

void TerminalPlatform::tearDown() {
  while (!terminalUndo_.empty()) {
    terminalUndo_.back()();
    terminalUndo_.pop_back();
  }
}

// Acts on the signals noted since the last call: resize, Ctrl-Z, resume.
void TerminalPlatform::handleSignals() {
  if (!terminalSignalNoted()) return;
  if (takeTerminalSignal(TerminalSignal::Stop)) suspend();
  if (takeTerminalSignal(TerminalSignal::Resume)) {
    // Resumed after a stop the game did not see coming (SIGSTOP): the shell may have reset the
    // modes, so set them again.
    if (!terminalUndo_.empty()) {
      tearDown();
      setUp();
    }
    repaint();
  }
  if (takeTerminalSignal(TerminalSignal::Resize)) {
    readSize();
    encoder_.forget();
    tooSmallShown_ = false;  // its sizes may have changed too
    repaint();
  }
}

// Ctrl-Z: give the terminal back, stop, and on resuming take it again and repaint.
void TerminalPlatform::suspend() {
  tearDown();
  stopAsAsked();
  setUp();
  repaint();
}

void TerminalPlatform::readSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else {
    rows_ = kRows;
    columns_ = kColumns;
  }
}

bool TerminalPlatform::tooSmall() const {
  return rows_ < kRows - 1 || columns_ < kColumns;
}

// While the window is too small to show the game, the game waits, as the request for a larger
// window says: nothing goes on, and keys typed meanwhile, blind, are dropped. The request shows
// at once, even before the game's first frame, and again with each new size.
void TerminalPlatform::waitWhileTooSmall() {
  while (tooSmall()) {
    repaint();
    readInput(-1);
    keys_.clear();
    handleSignals();  // a new size is read, and the frame shown once it fits
  }
}

// Shows the kept frame, or the request for a larger window while it does not fit.
void TerminalPlatform::repaint() {
  if (tooSmall()) {
    if (!tooSmallShown_) writeOut(encoder_.encodeTooSmall(rows_, columns_));
    tooSmallShown_ = true;
    return;
  }
  if (tooSmallShown_) {
    tooSmallShown_ = false;
    encoder_.forget();
    // Until the game's first frame, the request gives way to an empty screen.
    if (!haveFrame_) writeOut(encoder_.encodeBlank());
  }
  if (!haveFrame_) return;
  Frame frame{screen_, cursorRow_, cursorColumn_, cursorVisible_, border_, cursorParked_};
  writeOut(encoder_.encode(frame, std::min(rows_, kRows)));
}

void TerminalPlatform::show(const Frame& frame) {
  handleSignals();
  screen_ = frame.screen;
  cursorRow_ = frame.cursorRow;
  cursorColumn_ = frame.cursorColumn;
  cursorVisible_ = frame.cursorVisible;
  cursorParked_ = frame.cursorParked;
  border_ = frame.border;
  haveFrame_ = true;
  repaint();
  waitWhileTooSmall();
  lastShowTime_ = monotonicNow();
}

bool TerminalPlatform::frameDue() {
  handleSignals();
  return monotonicNow() - lastShowTime_ >= 1.0 / 30;
}

// One write per frame; a short write (a full tty buffer) is carried on where it stopped.
void TerminalPlatform::writeOut(std::string_view bytes) {
  while (!bytes.empty() && !gone_) {
    const ssize_t written =
        retryOnInterrupt([&] { return write(STDOUT_FILENO, bytes.data(), bytes.size()); });
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, 100);
    } else {
      gone_ = true;  // the terminal has gone; the next key read says so
    }
  }
}

void TerminalPlatform::queue(const std::vector<Key>& keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

// Waits up to the timeout (-1: for ever) for input or a signal; decodes what came. Returns
// whether bytes were read. Throws TerminalGone at end of file or on a read error.
bool TerminalPlatform::readInput(int timeoutMilliseconds) {
  if (gone_) throw TerminalGone{};
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}};
  int ready = poll(fds, 2, timeoutMilliseconds);
  lastKeyCheck_ = monotonicNow();
  if (ready <= 0) {
    if (ready < 0 && errno != EINTR && errno != EAGAIN) {
      gone_ = true;
      throw TerminalGone{};
    }
    return false;
  }
  if (fds[1].revents != 0) {
    // The handlers' wake-up bytes; the flags they set are seen by handleSignals.
    char drain[64];
    while (read(wakeRead_.get(), drain, sizeof drain) > 0) {
    }
  }
  if (fds[0].revents == 0) return false;
  char bytes[256];
  ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (count <= 0) {
    gone_ = true;
    throw TerminalGone{};
  }
  double now = monotonicNow();
  queue(
      decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)), now - lastByteTime_));
  lastByteTime_ = now;
  return true;
}

std::optional<Key> TerminalPlatform::takeKey() {
  handleSignals();
  waitWhileTooSmall();
  if (keys_.empty() || gone_) {
    const double now = monotonicNow();
    if (gone_ || decoder_.waiting() || now - lastKeyCheck_ >= kKeyCheckInterval) {
      while (readInput(0)) {
      }
    }
  }
  if (keys_.empty() && decoder_.waiting()) queue(decoder_.idle(monotonicNow() - lastByteTime_));
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void TerminalPlatform::waitForKey() {
  for (;;) {
    handleSignals();
    waitWhileTooSmall();
    if (!keys_.empty()) return;
    int timeout = -1;  // no key, nothing held: sleep in poll until something happens
    if (decoder_.waiting()) {
      double left = KeyDecoder::kEscapeWait - (monotonicNow() - lastByteTime_);
      if (left <= 0) {
        queue(decoder_.idle(monotonicNow() - lastByteTime_));
        continue;
      }
      timeout = static_cast<int>(left * 1000) + 1;
    }
    readInput(timeout);
  }
}

// One wait to a deadline on the wall clock, which ends early when the clock is set, so a pause
// sees a jump of the time of day when it happens. Without a timer, a sleep on the steady clock.
void TerminalPlatform::sleepFor(double seconds) {
  if (seconds <= 0) return;
  timespec until{};
  const FileDescriptor timer(timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC));
  clock_gettime(timer.valid() ? CLOCK_REALTIME : CLOCK_MONOTONIC, &until);
  double whole = 0;
  double fraction = std::modf(seconds, &whole);
  until.tv_sec += static_cast<time_t>(whole);
  until.tv_nsec += static_cast<long>(fraction * 1e9);
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  const auto actOnSignals = [this] { handleSignals(); };
  if (timer.valid()) {
    itimerspec deadline{};
    deadline.it_value = until;
    if (timerfd_settime(timer.get(), TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &deadline,
                        nullptr) == 0) {
      std::uint64_t expirations = 0;
      // ECANCELED: the clock was set.
      static_cast<void>(retryOnInterrupt(
          [&] { return read(timer.get(), &expirations, sizeof expirations); }, actOnSignals));
    }
    return;
  }
  // clock_nanosleep gives its failure as its result, not in errno.
  static_cast<void>(retryOnInterrupt(
      [&] {
        errno = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
        return errno == 0 ? 0 : -1;
      },
      actOnSignals));
}

double TerminalPlatform::secondsSinceMidnight() {
  return clock_.secondsSinceMidnight();
}

CalendarDate TerminalPlatform::today() {
  return LocalClock::today();
}

}  // namespace cardvale
