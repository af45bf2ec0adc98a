/*
 * Prints the name, chips and stake on the table's status row, then has the chips and stake spoken
 * if the console is narrating.
 */
#include "engine/status_line.h"

#include "core/cp437_text.h"
#include "engine/narration.h"
#include "engine/table_rules.h"
#include "ui/colors.h"
#include "ui/number_printing.h"

namespace cardvale {

// Leaves colours and position to the caller and ends no line, so showStatusLine can add its blanks
// behind the stake.
void printStatusItems(Game& game) {
  Console& console = game.console;
  console.printText(game.state.playerName);
  console.printText(" - Chips £"_cp437);
  printNumber(console, game.state.chips);
  console.printText(" - Stake £"_cp437);
  printNumber(console, game.state.stake);
}

void showStatusLine(Game& game) {
  Console& console = game.console;
  console.setColors(color::kWhite, color::kGreen);
  console.moveCursor(kStatusRow, kTextColumn);
  printStatusItems(game);
  // Three blanks cover what a longer earlier line left behind.
  console.printText("   ");
  console.endLine();
  sayStatus(game);
  console.moveCursor(kBetweenHandsRow, Column{1});
}

}  // namespace cardvale
