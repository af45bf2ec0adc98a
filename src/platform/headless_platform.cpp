#include "platform/headless_platform.h"

#include <algorithm>

namespace cardvale {

void HeadlessPlatform::typeKeys(std::string_view characters) {
  for (char c : characters) keys_.push_back(Key{static_cast<std::uint8_t>(c), 0});
}

void HeadlessPlatform::typeLine(std::string_view characters) {
  typeKeys(characters);
  keys_.push_back(Key{13, 0});
}

std::optional<Key> HeadlessPlatform::takeKey() {
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void HeadlessPlatform::waitForKey() {
  if (keys_.empty()) throw ScriptEnded{};
}

// A sleep ends early when the clock is set, as the terminal's does: with a hook on the clock,
// the sleep watches it in short steps and stops at the first step the hook moved it.
void HeadlessPlatform::sleepFor(double seconds) {
  constexpr double kWatchStep = 0.005;
  if (!onClockRead_) {
    if (seconds > 0) clock_ += seconds, slept_ += seconds;
    return;
  }
  while (seconds > 0) {
    double step = std::min(seconds, kWatchStep);
    clock_ += step;
    slept_ += step;
    seconds -= step;
    double expected = clock_;
    onClockRead_(*this);
    if (clock_ != expected) return;
  }
}

double HeadlessPlatform::secondsSinceMidnight() {
  if (onClockRead_) onClockRead_(*this);
  return clock_;
}

void HeadlessPlatform::show(const Frame& frame) {
  if (onShow_) onShow_(frame);
}

}  // namespace cardvale
