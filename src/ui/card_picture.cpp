/*
 * Paints an empty grey box first, then writes the name, suit symbols and value over its blank
 * interior, so the box must come before the contents.
 */
#include "ui/card_picture.h"

#include <string_view>

#include "core/cp437_text.h"
#include "core/run_error.h"
#include "ui/colors.h"
#include "ui/console.h"
#include "ui/number_printing.h"

namespace cardvale {

namespace {

// Each box character has to be a single byte, since the console fills one cell per byte; the three
// rows are ten cells wide each.
constexpr std::string_view kTopRow = "╔════════╗"_cp437;
constexpr std::string_view kInnerRow = "║        ║"_cp437;
constexpr std::string_view kBottomRow = "╚════════╝"_cp437;

}  // namespace

void drawCard(Console& console, int row, int column, const CardFace& card) {
  markStep(Step::kCardDrawn);
  console.setColors(color::kBlack, color::kLightGray);
  console.moveCursor(Row{row}, Column{column});
  console.printText(kTopRow);
  console.endLine();
  for (int i = 1; i <= 4; ++i) {
    console.moveCursor(Row{row + i}, Column{column});
    console.printText(kInnerRow);
    console.endLine();
  }
  console.moveCursor(Row{row + 5}, Column{column});
  console.printText(kBottomRow);
  console.endLine();

  console.setColors(isRed(card.suit) ? color::kRed : color::kBlack);
  console.moveCursor(Row{row + 1}, Column{column + 2});
  console.printText(card.name);
  console.endLine();
  const char symbolCharacter = suitGlyph(card.suit);
  // The view needs its length of 1, as no terminator follows the character, and it points into the
  // local above.
  const std::string_view symbol(&symbolCharacter, 1);
  // For a card at row 5, the pairs go on rows 7 and 9, leaving row 8 for the value.
  for (int symbolRow : {row + 2, row + 4}) {
    console.moveCursor(Row{symbolRow}, Column{column + 3});
    console.printText(symbol);
    console.printText(symbol);
  }
  console.moveCursor(Row{row + 3}, Column{column + 2});
  printNumber(console, card.value);
  console.printText(" ");
  console.endLine();
  console.setColors(std::nullopt, color::kGreen);
}

}  // namespace cardvale
