#include "engine/status_line.h"

#include "ui/colors.h"
#include "ui/number_printing.h"

namespace cardvale {

void printStatusItems(Game& game) {
  Console& console = game.console;
  console.printText(game.state.playerName);
  console.printText(" - Chips \x9c");
  printNumber(console, game.state.chips);
  console.printText(" - Stake \x9c");
  printNumber(console, game.state.stake);
}

void showStatusLine(Game& game) {
  Console& console = game.console;
  console.setColors(color::kWhite, color::kGreen);
  console.moveCursor(15, 2);
  printStatusItems(game);
  // Three blanks cover what a longer earlier line left behind.
  console.printText("   ");
  console.endLine();
  console.moveCursor(11, 1);
}

}  // namespace cardvale
