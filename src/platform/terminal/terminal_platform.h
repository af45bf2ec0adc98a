#pragma once
// The platform on a real terminal: raw keyboard input, the alternate screen drawn with ANSI/xterm
// escape sequences in UTF-8, the local clock and date. The only code that touches the tty.
#include <termios.h>

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_descriptor.h"
#include "platform/local_clock.h"
#include "platform/platform.h"
#include "platform/terminal/frame_encoder.h"
#include "platform/terminal/key_decoder.h"

namespace cardvale {

// Thrown by takeKey and waitForKey when the keyboard has gone (end of file or a read error).
struct TerminalGone {};

// Whether stdin and stdout are a terminal the game can run on; if not, why in one line.
bool terminalAvailable(std::string& why);

class TerminalPlatform : public Platform {
 public:
  // Sets the terminal up for the game; throws std::runtime_error when there is none.
  TerminalPlatform();
  // Puts the terminal back as it was found.
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  std::optional<Key> takeKey() override;
  void waitForKey() override;
  void sleepFor(double seconds) override;
  double secondsSinceMidnight() override;
  CalendarDate today() override;
  void show(const Frame& frame) override;
  bool frameDue() override;

 private:
  void setUp();
  void tearDown();
  void handleSignals();
  void suspend();
  void readSize();
  void repaint();
  bool readInput(int timeoutMilliseconds);
  bool tooSmall() const;
  void waitWhileTooSmall();
  void queue(const std::vector<Key>& keys);
  void writeOut(std::string_view bytes);

  termios savedModes_{};
  // Undo steps of the terminal set-up, run in reverse on leaving and on Ctrl-Z.
  std::vector<std::function<void()>> terminalUndo_;
  // Undo steps of the process set-up (signal handlers, the wake-up pipe), run at the end.
  std::vector<std::function<void()>> processUndo_;
  // The wake-up pipe: a signal's handler writes a byte to end the wait for input.
  FileDescriptor wakeRead_;
  FileDescriptor wakeWrite_;

  LocalClock clock_;

  KeyDecoder decoder_;
  std::deque<Key> keys_;
  double lastByteTime_ = 0;
  // When the keyboard was last looked at, on the monotonic clock.
  double lastKeyCheck_ = -1;
  bool gone_ = false;

  FrameEncoder encoder_;
  Screen screen_{};  // the last frame, kept to repaint after a resize or a resume
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  bool cursorParked_ = false;
  int border_ = 0;
  bool haveFrame_ = false;
  bool tooSmallShown_ = false;
  int rows_ = kRows;
  int columns_ = kColumns;
  double lastShowTime_ = -1;
};

}  // namespace cardvale
