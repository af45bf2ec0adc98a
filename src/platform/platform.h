#pragma once
// The small interface through which the console reaches the world: keys, clock, date and display.
// The real terminal implements it; a headless twin serves the tests.
#include <cstdint>
#include <optional>

#include "platform/narrator.h"
#include "platform/screen.h"

namespace cardvale {

// A key as the game sees it: a code page 437 character code, or 0 with a PC scan code.
struct Key {
  std::uint8_t character = 0;
  std::uint8_t scanCode = 0;
  bool operator==(const Key&) const = default;
};

// Scan codes of the extended keys.
namespace scan {
inline constexpr std::uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
inline constexpr std::uint8_t kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82, kDelete = 83, kF1 = 59;  // F1-F10 are 59-68
}  // namespace scan

struct CalendarDate {
  int year;
  int month;  // 1-12
  int day;    // 1-31
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The next key typed, at once; none when no key is waiting.
  virtual std::optional<Key> takeKey() = 0;
  // Blocks, without using the processor, until a key is waiting.
  virtual void waitForKey() = 0;
  // Blocks for the given time, or less when the clock of secondsSinceMidnight is set meanwhile.
  virtual void sleepFor(double seconds) = 0;
  // Local time of day in seconds since midnight, with sub-second resolution.
  virtual double secondsSinceMidnight() = 0;
  // Today's local date.
  virtual CalendarDate today() = 0;
  // Brings the display up to date with the frame.
  virtual void show(const Frame& frame) = 0;
  // Whether a frame is due while the game runs without waiting (at least 30 a second).
  virtual bool frameDue() = 0;
  // The view that takes the game's events in words, if this platform has one.
  virtual Narrator* narrator() { return nullptr; }
};

}  // namespace cardvale
