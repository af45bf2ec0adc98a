#include "ui/pause_timer.h"

#include <algorithm>

#include "ui/console.h"
#include "ui/run_error.h"

namespace cardvale {

namespace {

// A backwards jump of the clock larger than this (midnight, or the time set back) restarts the
// wait.
constexpr float kClockJumpBack = -100;
// The longest sleep between two clock readings, so the pause ends close to its reading.
constexpr float kSleepStep = 0.005f;

}  // namespace

void pauseFor(Console& console, float seconds) {
  markStep(6000);
  if (seconds < 0) seconds = 0;
  float start = console.secondsSinceMidnight();
  for (;;) {
    float elapsed = console.secondsSinceMidnight() - start;
    if (!(elapsed < seconds)) return;
    if (console.secondsSinceMidnight() - start < kClockJumpBack) {
      start = console.secondsSinceMidnight();
      console.setColors(4);
      console.printText("Timing Error! Game continues.");
      console.endLine();
    }
    console.sleepFor(std::min(seconds - elapsed, kSleepStep));
  }
}

}  // namespace cardvale
