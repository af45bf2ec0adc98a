#pragma once
// The table's rules and where the table shows them, written once for every routine of a hand.
#include "engine/game_state.h"
#include "ui/cursor_position.h"

namespace cardvale {

// A hand over 21 is bust; two cards making 21 are a blackjack.
inline constexpr float kBustLimit = 21;
// The dealer draws until the hand reaches 17 (an ace counting 11 included).
inline constexpr float kDealerStandsAt = 17;

// The chips a player may bring to the table, pence and all.
inline constexpr float kFewestChips = 20;
inline constexpr float kMostChips = 1000;

// The row of the table's prompts and results, and the row of the status line.
inline constexpr Row kPromptRow{9};
inline constexpr Row kStatusRow{15};

// Whether the automatic player plays the hands (mode 2) rather than the keyboard (mode 1).
inline bool isAutomaticGame(const GameState& state) {
  return state.mode == 2;
}

}  // namespace cardvale
