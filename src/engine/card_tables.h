#pragma once
// The game's fixed vocabulary: card names and values by rank, the outcome texts and the credit
// name, read at start-up from three lines of data text.
#include "engine/game_state.h"

namespace cardvale {

// Reads the credit name (twelve character codes) into creditName.
void loadCreditName(GameState& state);
// Reads the fourteen card names and values into tables and the seven outcome texts.
void loadCardTables(GameState& state);

}  // namespace cardvale
