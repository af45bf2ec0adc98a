#pragma once
// The game's context: the state with the console and the random generator that the routines
// work with. The automatic player is reached through two hooks, set by the program in mode 2,
// so that the engine does not depend on the strategy layer.
#include <string>

#include "core/random.h"
#include "engine/game_state.h"
#include "ui/console.h"

namespace cardvale {

struct Game;

struct AutoPlayerHooks {
  // Given the key read in the player's turn (maybe empty), the key to act on; never empty.
  std::string (*decideTurnKey)(const Game& game, const std::string& keyRead) = nullptr;
  // A blank (another hand) or "Q".
  std::string (*decideBetweenHandsKey)(const Game& game) = nullptr;
};

struct Game {
  Game(Console& gameConsole, Random& gameRandom) : console(gameConsole), random(gameRandom) {}

  GameState state;
  Console& console;
  Random& random;
  AutoPlayerHooks autoPlayer;
  // Told when the game gets under way, past the title, and when it is over: recorded, or ended
  // on the error screen. The page asks a visitor who leaves a game under way whether to leave.
  void (*underWay)(bool underWay) = nullptr;

  void setUnderWay(bool isUnderWay) const {
    if (underWay) underWay(isUnderWay);
  }
};

}  // namespace cardvale
