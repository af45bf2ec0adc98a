/*
 * Runs a scripted session: typed keys queue up and are taken in order, and a sleep moves the clock
 * forward at once instead of waiting.
 */
#include "ui/headless_platform.h"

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
  // An empty queue throws instead of blocking, which ends the run once the script is used up.
  if (keys_.empty()) throw ScriptEnded{};
}

void HeadlessPlatform::sleepFor(double seconds) {
  if (seconds > 0) {
    clock_ += seconds;
    slept_ += seconds;
  }
}

double HeadlessPlatform::secondsSinceMidnight() {
  // The hook runs first, so a clock change it makes shows in this same reading.
  if (onClockRead_) onClockRead_(*this);
  return clock_;
}

void HeadlessPlatform::show(const Frame&) { ++framesShown_; }

}  // namespace cardvale
