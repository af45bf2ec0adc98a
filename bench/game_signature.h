#pragma once
// A checksum of where the benchmark's game ended: a change to any rule that moves a chip, an
// outcome or a card shows in it at once.
#include <cstdint>

#include "engine/game_state.h"

namespace bench {

// FNV-1a over the bit patterns of the chips, the most chips held, the hand number, the count of
// each outcome and the cards dealt from the shoe.
std::uint32_t gameSignature(const cardvale::GameState& state);

}  // namespace bench
