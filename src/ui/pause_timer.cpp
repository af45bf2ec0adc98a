#include "ui/pause_timer.h"

#include <algorithm>

#include "core/run_error.h"
#include "ui/colors.h"
#include "ui/console.h"

namespace cardvale {

namespace {

// A backwards jump of the clock larger than this (midnight, or the time set back) restarts the
// wait.
constexpr float kClockJumpBack = -100;
// The clock falls back to 0 at midnight; a sleep ends there so that the fall is seen at once.
constexpr float kMidnight = 86400;
// The shortest sleep, for the last moments before midnight.
constexpr float kShortestSleep = 0.001f;

}  // namespace

void pauseFor(Console& console, float seconds) {
  markStep(Step::kPause);
  if (seconds < 0) seconds = 0;
  float start = console.secondsSinceMidnight();
  for (;;) {
    float elapsed = console.secondsSinceMidnight() - start;
    if (!(elapsed < seconds)) return;
    if (console.secondsSinceMidnight() - start < kClockJumpBack) {
      start = console.secondsSinceMidnight();
      elapsed = 0;
      console.setColors(color::kRed);
      console.printText("Timing Error! Game continues.");
      console.endLine();
      console.say("Timing Error! Game continues.");
    }
    // One sleep to the reading that ends the pause; a sleep ends early when the clock is set.
    float untilMidnight = std::max(kMidnight - (start + elapsed), kShortestSleep);
    console.sleepFor(std::min(seconds - elapsed, untilMidnight));
  }
}

}  // namespace cardvale
