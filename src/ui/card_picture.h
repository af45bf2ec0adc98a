#pragma once
// One boxed card picture, ten columns by six rows.
#include <string_view>

#include "ui/suit.h"

namespace cardvale {

class Console;

// What a picture shows of a card: its name, current value and suit.
struct CardFace {
  std::string_view name;
  float value;
  Suit suit;
};

// Draws the picture with its top-left corner at row, column; leaves the background green and the
// foreground the suit's colour.
void drawCard(Console& console, int row, int column, const CardFace& card);

}  // namespace cardvale
