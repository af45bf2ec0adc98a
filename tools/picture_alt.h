#pragma once
// The alt texts of the README's pictures, told from the game that drew each picture: the cards
// actually dealt, the chips and the tally as they stand, so that a text cannot name what its
// picture does not show. Texts in UTF-8.
#include <string>
#include <string_view>

#include "engine/game_state.h"
#include "platform/screen.h"

namespace cardvale {

// A text of the game (code page 437) in UTF-8.
std::string utf8Text(std::string_view cp437);

// The card table at the player's turn: both hands' cards and the prompt on row 9.
std::string cardTableAlt(const GameState& state, const Screen& screen);

// The end-of-game summary: the chips brought and taken away, the hands and their outcomes, and
// the casino's standing.
std::string endOfGameAlt(const GameState& state, const Screen& screen);

}  // namespace cardvale
