#pragma once
#include <string>

#include "engine/game.h"

namespace cardvale {

// The key the player's turn acts on: draw below the stand-at total for the dealer's first card,
// otherwise the key read, or a blank (stick) when none was read.
std::string decideTurnKey(const Game& game, const std::string& keyRead);
// A blank (another hand) or "Q" once the hands are played or the walk-away level is reached.
std::string decideBetweenHandsKey(const Game& game);

}  // namespace cardvale
