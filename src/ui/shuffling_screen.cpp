/*
 * Sets the colours before clearing, because the clear fills all rows with them, then prints and
 * says one notice and leaves the waiting to pauseFor.
 */
#include "ui/shuffling_screen.h"

#include "ui/colors.h"
#include "ui/console.h"
#include "ui/pause_timer.h"

namespace cardvale {

void showShufflingScreen(Console& console, float seconds) {
  console.setColors(color::kWhite, color::kGreen, color::kGreen);
  console.clearScreen();
  console.moveCursor(Row{10}, Column{5});
  static constexpr char kShuffling[] = "The dealer is now shuffling his four packs of cards...";
  console.printText(kShuffling);
  console.say(kShuffling);
  console.endLine();
  pauseFor(console, seconds);
}

}  // namespace cardvale
