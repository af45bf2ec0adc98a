#include "engine/draw_table.h"

#include "core/run_error.h"
#include "engine/status_line.h"
#include "engine/table_entry.h"
#include "engine/table_rules.h"
#include "ui/card_picture.h"
#include "ui/colors.h"
#include "ui/number_printing.h"

namespace cardvale {

void drawTable(Game& game) {
  markStep(Step::kTableDrawn);
  GameState& state = game.state;
  Console& console = game.console;
  // A console that shows nothing has no table to draw: the lab's games play at the rules' speed.
  if (!console.shown()) return;
  console.setColors(color::kWhite, color::kGreen, color::kGreen);
  console.moveCursor(kHeadingRow, kTextColumn);
  console.printText("Dealer - hand number");
  printNumber(console, state.handNumber);
  console.endLine();

  console.moveCursor(kStatusRow, kTextColumn);
  printStatusItems(game);
  console.endLine();

  // The table is cleared once a hand and cards are only added, so drawing over the old pictures
  // is enough.
  for (Hand hand : kHands) {
    const HandCards& cards = state.hands[hand];
    for (int slot = 1; slot <= kSlots; ++slot) {
      float position = cards.slots[static_cast<std::size_t>(slot)];
      if (position > 0) {
        const ShoeCard& card = entry(state.shoe.cards, position);
        CardFace face{entry(state.tables.cardName, card.rank),
                      entry(state.tables.cardValue, card.rank), card.suit};
        const Row top = hand == kDealer ? kDealerCardsRow : kPlayerCardsRow;
        drawCard(console, top, Column{1} + kCardWidth * (slot - 1), face);
      }
    }
  }
}

}  // namespace cardvale
