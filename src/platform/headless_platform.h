#pragma once
// The platform without a terminal: keys come from a script, the clock is moved by the test (and
// by the game's own sleeps), the date is fixed, and frames are only counted.
#include <deque>
#include <functional>
#include <string_view>

#include "platform/narration_stream.h"
#include "platform/platform.h"

namespace cardvale {

// Thrown when the game waits for a key that the script does not hold: the scripted part is over.
struct ScriptEnded {};

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform() = default;
  // With a narration, kept as the stream of lines that the game's events make.
  explicit HeadlessPlatform(bool narrated) : narrated_(narrated) {}
  // The narration so far, in code page 437; empty without one.
  const std::string& narration() const { return record_.text(); }
  Narrator* narrator() override { return narrated_ ? &record_ : nullptr; }

  // Each byte becomes a key with that character code.
  void typeKeys(std::string_view characters);
  // The characters followed by Enter.
  void typeLine(std::string_view characters);
  void typeKey(Key key) { keys_.push_back(key); }
  std::size_t keysWaiting() const { return keys_.size(); }

  void setClock(double seconds) { clock_ = seconds; }
  double clock() const { return clock_; }
  // Called on every clock reading, and in steps while the game sleeps, so a test can make the
  // clock jump; it may change the clock.
  void onClockRead(std::function<void(HeadlessPlatform&)> hook) { onClockRead_ = std::move(hook); }
  void setDate(CalendarDate date) { date_ = date; }
  // Called with every frame shown, so a test can see what was on the display and when.
  void onShow(std::function<void(const Frame&)> hook) { onShow_ = std::move(hook); }
  double timeSlept() const { return slept_; }

  std::optional<Key> takeKey() override;
  void waitForKey() override;
  void sleepFor(double seconds) override;
  double secondsSinceMidnight() override;
  CalendarDate today() override { return date_; }
  void show(const Frame& frame) override;
  bool frameDue() override { return false; }

 private:
  bool narrated_ = false;
  NarrationRecord record_;
  std::deque<Key> keys_;
  double clock_ = 12 * 3600.0;
  double slept_ = 0;
  std::function<void(HeadlessPlatform&)> onClockRead_;
  std::function<void(const Frame&)> onShow_;
  CalendarDate date_{2003, 12, 21};
};

}  // namespace cardvale
