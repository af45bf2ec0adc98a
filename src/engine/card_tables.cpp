#include "engine/card_tables.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "engine/data_reader.h"

namespace cardvale {

namespace {

// The data text: the credit name as character codes, the fourteen card names and values for
// ranks 1 to 14, and the seven outcome texts.
constexpr std::array<std::string_view, 3> kDataText = {
    "68 , 111 , 114 , 118 , 97 , 110 , 32 , 75 , 101 , 116 , 99 , 104",
    "Ace,11,Two,2,Three,3,Four,4,Five,5,Six,6,Seven,7,Eight,8,Nine,9,Ten,10,Jack,10,Queen,10,"
    "King,10,Ace,1",
    "You win - blackjack!,You win - dealer not bust,You win - dealer bust,Hands tied,"
    "You lose - you're bust,You lose - you're not bust,You lose - only dealer had blackjack",
};

constexpr int kCreditNameLength = 12;
constexpr std::size_t kRanks = 14;

}  // namespace

void loadCreditName(GameState& state) {
  DataReader reader{std::span(kDataText).first(1)};
  state.creditName.clear();
  for (int i = 0; i < kCreditNameLength; ++i) {
    state.creditName +=
        static_cast<char>(static_cast<unsigned char>(std::lround(reader.nextNumber())));
  }
}

// The card tables follow the credit name in the data, so their reader starts on the second line.
void loadCardTables(GameState& state) {
  DataReader reader{std::span(kDataText).subspan(1)};
  for (std::size_t rank = 1; rank <= kRanks; ++rank) {
    state.tables.cardName[rank] = reader.nextText();
    state.tables.cardValue[rank] = reader.nextNumber();
  }
  for (HandOutcome outcome : kHandOutcomes) state.outcomeText[outcome] = reader.nextText();
}

}  // namespace cardvale
