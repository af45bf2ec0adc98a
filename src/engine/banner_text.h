#pragma once
#include "engine/game_state.h"
#include "ui/title_screens.h"

namespace cardvale {

// The banner texts of this game.
inline BannerText bannerOf(const GameState& state) {
  return BannerText{state.title, state.version, state.year, state.creditName, state.shadeChar};
}

}  // namespace cardvale
