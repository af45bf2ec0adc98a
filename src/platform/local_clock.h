#pragma once
// The computer's own clock and calendar, for the platforms that run on them (the terminal and the
// browser); the headless twin keeps a clock of its own that tests move.
#include <cstdint>
#include <ctime>

#include "platform/platform.h"

namespace cardvale {

// A seed for the random generator: the local time of day in nanoseconds.
std::uint64_t timeOfDaySeed();

class LocalClock {
 public:
  // Local time of day in seconds since midnight, with sub-second resolution.
  double secondsSinceMidnight();
  // Today's local date.
  static CalendarDate today();

 private:
  // Breaking the time down is costly and automatic play reads the clock at every dealer's card,
  // so it is broken down once a second; the fraction comes from each reading.
  std::time_t second_ = -1;
  double secondOfDay_ = 0;
};

}  // namespace cardvale
