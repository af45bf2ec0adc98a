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

// The rows of the table: the dealer's cards at the top, then the heading, the prompts and
// results, the question between hands, the status line, and the player's cards below it.
inline constexpr Row kDealerCardsRow{1};
inline constexpr Row kHeadingRow{7};
inline constexpr Row kPromptRow{9};
inline constexpr Row kBetweenHandsRow{11};
inline constexpr Row kStatusRow{15};
inline constexpr Row kPlayerCardsRow{16};
// Where the heading and the status line start.
inline constexpr Column kTextColumn{2};

// The first and last answers to the question of who plays; any answer between them is taken.
inline constexpr float kFirstModeAnswer = 1;
inline constexpr float kLastModeAnswer = 2;

// The mode an answer taken stands for: 2 the automatic player, 1 or any answer below 2 the
// keyboard.
inline PlayMode playModeOfAnswer(float answer) {
  return answer == kLastModeAnswer ? PlayMode::Automatic : PlayMode::Keyboard;
}

// Whether the automatic player plays the hands rather than the keyboard.
inline bool isAutomaticGame(const GameState& state) {
  return state.mode == PlayMode::Automatic;
}

}  // namespace cardvale
