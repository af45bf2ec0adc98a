/*
 * Splits the signals in two groups. A fatal one runs restoreTerminalNow inside its handler and is
 * then raised again, while a resize, stop or resume sets a flag and writes a byte to a pipe, for
 * takeTerminalSignal to collect in ordinary code. Handlers take no arguments of their own, so the
 * state they share with the rest lives in the globals below. The set-up functions push their undo
 * steps onto the caller's list, which has to run them in reverse.
 */
#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/terminal/terminal_sequences.h"

namespace cardvale {

namespace {

// What the signal handlers may touch: flags, the wake-up pipe and the modes to restore.
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gStopRequested = 0;
volatile std::sig_atomic_t gContinued = 0;
volatile std::sig_atomic_t gTerminalSetUp = 0;
volatile std::sig_atomic_t gResetSequences = 1;
// Lock-free, so the handlers may read it while the platform sets it.
std::atomic<int> gWakeWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free);
termios gSavedModes{};

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
constexpr int kFlagSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};

volatile std::sig_atomic_t& flagOf(TerminalSignal which) {
  if (which == TerminalSignal::Resize) return gResized;
  if (which == TerminalSignal::Stop) return gStopRequested;
  return gContinued;
}

void wake() {
  const int descriptor = gWakeWrite.load();
  if (descriptor < 0) return;
  char byte = 0;
  // The pipe is non-blocking, so a full one makes this write fail instead of hanging the handler;
  // the bytes already in it still wake the reader.
  ssize_t ignored = write(descriptor, &byte, 1);
  (void)ignored;
}

// A fatal signal: restore the terminal, then die of the signal (SA_RESETHAND made it default).
void onFatalSignal(int signalNumber) {
  restoreTerminalNow();
  raise(signalNumber);
}

// Other signals are only noted; the platform acts on them outside the handler.
void onFlagSignal(int signalNumber) {
  // The write in wake may change errno under code that was interrupted between a failed call and
  // its check.
  int savedErrno = errno;
  if (signalNumber == SIGWINCH) gResized = 1;
  if (signalNumber == SIGTSTP) gStopRequested = 1;
  if (signalNumber == SIGCONT) gContinued = 1;
  wake();
  errno = savedErrno;
}

void installHandler(int signalNumber, void (*handler)(int), int flags, struct sigaction& old) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signalNumber, &action, &old);
}

}  // namespace

void installTerminalSignals(std::vector<std::function<void()>>& undo) {
  for (int signalNumber : kFatalSignals) {
    struct sigaction old {};
    sigaction(signalNumber, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // started ignoring it (nohup): so it stays
    // SA_NODEFER leaves the signal unblocked in its own handler, so the raise there takes effect
    // at once, with the default action that SA_RESETHAND put back.
    installHandler(signalNumber, onFatalSignal, static_cast<int>(SA_RESETHAND | SA_NODEFER), old);
    undo.push_back([signalNumber, old] { sigaction(signalNumber, &old, nullptr); });
  }
  for (int signalNumber : kFlagSignals) {
    struct sigaction old {};
    installHandler(signalNumber, onFlagSignal, 0, old);
    undo.push_back([signalNumber, old] { sigaction(signalNumber, &old, nullptr); });
  }
}

// Belongs before noteTerminalSetUp(true), since that flag is what lets a handler read the modes
// copied here.
void keepModesToRestore(const termios& modes, bool sequences) {
  gSavedModes = modes;
  gResetSequences = sequences ? 1 : 0;
}

void noteTerminalSetUp(bool setUp) {
  gTerminalSetUp = setUp ? 1 : 0;
}

void restoreTerminalNow() {
  if (!gTerminalSetUp) return;
  // Cleared first, so that a second fatal signal arriving during the restore does not start it
  // again.
  gTerminalSetUp = 0;
  if (gResetSequences) {
    // The array ends in a NUL that is not sent: 33 bytes held, 32 written.
    ssize_t ignored = write(STDOUT_FILENO, sequences::kResetAfterSignal.data(),
                            sequences::kResetAfterSignal.size() - 1);
    (void)ignored;
  }
  tcsetattr(STDIN_FILENO, TCSADRAIN, &gSavedModes);
}

void setSignalWakeUp(int descriptor) {
  gWakeWrite = descriptor;
}

bool terminalSignalNoted() {
  return gResized || gStopRequested || gContinued;
}

bool takeTerminalSignal(TerminalSignal which) {
  volatile std::sig_atomic_t& flag = flagOf(which);
  if (!flag) return false;
  // Several signals of one kind before this count as one; a later one sets the flag afresh.
  flag = 0;
  return true;
}

void stopAsAsked() {
  struct sigaction old {};
  installHandler(SIGTSTP, SIG_DFL, 0, old);
  raise(SIGTSTP);
  // Running again.
  struct sigaction ours {};
  installHandler(SIGTSTP, onFlagSignal, 0, ours);
  // The SIGCONT that ended the stop has set this through onFlagSignal.
  gContinued = 0;
}

std::function<void()> ignoreFileSizeSignal() {
  struct sigaction old {};
  installHandler(SIGXFSZ, SIG_IGN, 0, old);
  return [old] { sigaction(SIGXFSZ, &old, nullptr); };
}

void openSignalWakeUp(FileDescriptor& readEnd, FileDescriptor& writeEnd,
                      std::vector<std::function<void()>>& undo) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("Cannot make a pipe: ") + std::strerror(errno));
  }
  readEnd.reset(pipeEnds[0]);
  writeEnd.reset(pipeEnds[1]);
  setSignalWakeUp(writeEnd.get());
  // Holds references, so both descriptors must outlive the undo list. Handlers are detached before
  // the close, or one could write to a closed descriptor.
  undo.push_back([&readEnd, &writeEnd] {
    setSignalWakeUp(-1);
    writeEnd.reset();
    readEnd.reset();
  });
}

}  // namespace cardvale
