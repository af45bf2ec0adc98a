#pragma once
// The platform of a game that no one watches: no screen, a clock that stands still, and no
// keyboard but the one answer an automatic game can ask of its player.
#include <deque>

#include "engine/game_state.h"
#include "platform/platform.h"

namespace cardvale {

class LabPlatform : public Platform {
 public:
  // The game whose forced stake it answers, from the chips that game holds.
  void answerFor(const GameState& state) { state_ = &state; }

  std::optional<Key> takeKey() override;
  // The game waits for a key only for the stake that the chips force down, which the lab
  // answers; anywhere else no key comes and the wait ends at once.
  void waitForKey() override;
  void sleepFor(double) override {}
  double secondsSinceMidnight() override { return 12 * 3600.0; }
  // The computer's date, for the header of a strategy file the lab saves.
  CalendarDate today() override;
  void show(const Frame&) override {}
  bool frameDue() override { return false; }

 private:
  const GameState* state_ = nullptr;
  std::deque<Key> keys_;
};

// The stake the lab's player types when the chips no longer allow the stake: the highest the
// game accepts, as a cautious player would keep playing as near the chosen stake as allowed.
float forcedStakeAnswer(float chips);

}  // namespace cardvale
