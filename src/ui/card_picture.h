#pragma once
// One boxed card picture, ten columns by six rows.
#include <string_view>

#include "ui/cursor_position.h"
#include "ui/suit.h"

namespace cardvale {

class Console;

// What a picture shows of a card: its name, current value and suit.
struct CardFace {
  std::string_view name;
  float value;
  Suit suit;
};

// A picture's size on the grid.
inline constexpr int kCardWidth = 10;
inline constexpr int kCardHeight = 6;

// Draws the picture with its top-left corner at top, left; leaves the background green and the
// foreground the suit's colour.
void drawCard(Console& console, Row top, Column left, const CardFace& card);

}  // namespace cardvale
