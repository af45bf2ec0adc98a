#pragma once
// The screen shown while the dealer shuffles the shoe.

namespace cardvale {

class Console;

// White on green, the dealer's notice on row 10, held for the given seconds.
void showShufflingScreen(Console& console, float seconds);

}  // namespace cardvale
