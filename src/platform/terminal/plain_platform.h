#pragma once
// The game as a stream of lines: no grid is shown, and each event of the narration is a line on
// standard output, as a teletype or a screen reader takes it. Keys come from standard input,
// a terminal (its keys taken one at a time, unechoed: the game echoes what is typed at a line
// question) or a pipe (a line feed is Enter). At the end of the input the game ends as when the
// terminal goes away.
#include <termios.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_descriptor.h"
#include "platform/local_clock.h"
#include "platform/narration_stream.h"
#include "platform/platform.h"
#include "platform/terminal/key_decoder.h"

namespace cardvale {

class PlainPlatform : public Platform, public NarrationStream {
 public:
  PlainPlatform();
  ~PlainPlatform() override;
  PlainPlatform(const PlainPlatform&) = delete;
  PlainPlatform& operator=(const PlainPlatform&) = delete;

  std::optional<Key> takeKey() override;
  void waitForKey() override;
  void sleepFor(double seconds) override;
  double secondsSinceMidnight() override;
  CalendarDate today() override;
  // No grid is shown: the narration says what happens.
  void show(const Frame&) override { flush(); }
  bool frameDue() override { return false; }
  Narrator* narrator() override { return this; }

 protected:
  void write(std::string_view text) override;

 private:
  void setUp();
  void tearDown();
  void handleSignals();
  // Waits up to the timeout (-1: for ever) for input; false when none came.
  bool readInput(int timeoutMilliseconds);
  void flush();

  bool terminal_ = false;  // standard input is a terminal, whose modes the game sets
  termios savedModes_{};
  std::vector<std::function<void()>> undo_;
  FileDescriptor wakeRead_;
  FileDescriptor wakeWrite_;
  LocalClock clock_;
  KeyDecoder decoder_;
  std::deque<Key> keys_;
  double lastByteTime_ = 0;
  bool gone_ = false;  // the input has ended, or the output
  bool outputGone_ = false;
  std::string out_;  // UTF-8 waiting to be written
};

}  // namespace cardvale
