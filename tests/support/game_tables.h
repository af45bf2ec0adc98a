#pragma once
// The game's fixed vocabulary as a test starts from it: the credit name, then the card tables,
// as the start-up reads them.
#include "engine/card_tables.h"

namespace cardvale {

inline void loadTables(GameState& state) {
  loadCreditName(state);
  loadCardTables(state);
}

}  // namespace cardvale
