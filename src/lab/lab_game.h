#pragma once
// One automatic game as the game program plays it, with no screen: the same start, the same
// shoe and generator, the same hands.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/game_state.h"

namespace cardvale {

// What a run of games of one strategy starts each game from: the game's tables and constants,
// the opening answers and the strategy, as the game program holds them before its first shuffle.
GameState labStartState(const Strategy& strategy, float chips, float stake);

// The seed of game k (from 1) of a run with seed s: s x 2^32 + k, so that every game of every
// run with a seed below 2^32 has a seed of its own.
std::uint64_t gameSeed(std::uint64_t runSeed, std::uint64_t game);

// How one game ended.
struct GameResult {
  float hands = 0;
  float finalChips = 0;
  float maxChips = 0;
  std::array<float, 8> outcomes{};  // by outcome code 1..7
};

// Called after each hand with the game's state, for the chips of sample games and for tests.
using HandWatcher = std::function<void(const GameState&)>;

// Plays the game from its first shuffle to its end; RunError as the game program would raise it.
GameResult playLabGame(const GameState& start, std::uint64_t seed,
                       const HandWatcher& afterHand = nullptr);

}  // namespace cardvale
