/*
 * Draws the whole box first and then writes the name, symbols and value over its blank inside; an
 * inner row printed after them would wipe them out.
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

// In CP437 each box character is one byte and so one cell: two corners and eight between make
// kCardWidth, 10.
constexpr std::string_view kTopRow = "╔════════╗"_cp437;
constexpr std::string_view kInnerRow = "║        ║"_cp437;
constexpr std::string_view kBottomRow = "╚════════╝"_cp437;

}  // namespace

void drawCard(Console& console, Row top, Column left, const CardFace& card) {
  markStep(Step::kCardDrawn);
  console.setColors(color::kBlack, color::kLightGray);
  console.moveCursor(top, left);
  console.printText(kTopRow);
  console.endLine();
  // Rows top + 1 to top + 4; the cursor is placed anew for each, as ending a line returns it to
  // column 1.
  for (int i = 1; i < kCardHeight - 1; ++i) {
    console.moveCursor(top + i, left);
    console.printText(kInnerRow);
    console.endLine();
  }
  console.moveCursor(top + (kCardHeight - 1), left);
  console.printText(kBottomRow);
  console.endLine();

  console.setColors(isRed(card.suit) ? color::kRed : color::kBlack);
  console.moveCursor(top + 1, left + 2);
  console.printText(card.name);
  console.endLine();
  const char symbolCharacter = suitGlyph(card.suit);
  const std::string_view symbol(&symbolCharacter, 1);
  // The pairs take columns left + 3 and left + 4, above and below the value's row, top + 3.
  for (Row symbolRow : {top + 2, top + 4}) {
    console.moveCursor(symbolRow, left + 3);
    console.printText(symbol);
    console.printText(symbol);
  }
  console.moveCursor(top + 3, left + 2);
  printNumber(console, card.value);
  console.printText(" ");
  console.endLine();
  // The suit's colour stays in force, so a caller wanting another must set it before printing.
  console.setColors(std::nullopt, color::kGreen);
}

}  // namespace cardvale
