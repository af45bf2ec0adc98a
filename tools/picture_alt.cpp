/*
 * Composes English sentences about a picture from the state of the game that drew it. The helpers
 * turn cards, amounts and counts into phrases, and the two public functions join these into one
 * sentence each. Only the prompt is read back from the screen's cells. Card names, outcome names
 * and the prompt are in code page 437 and must pass through utf8Text before they join the UTF-8
 * text.
 */
#include "picture_alt.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/game.h"
#include "engine/table_entry.h"
#include "engine/table_rules.h"
#include "platform/cp437_glyphs.h"

namespace cardvale {

namespace {

// Suits are numbered from 1, so entry 0 is only a filler and the order must match the suit
// numbers.
constexpr const char* kSuitNames[5] = {"", "hearts", "diamonds", "clubs", "spades"};

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Of three items, the second gets a comma before it and the last gets "and"; a single item
    // gets neither.
    if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
    out += items[i];
  }
  return out;
}

// The hand's cards by name and suit, in the order dealt: "Jack of spades and Queen of spades".
std::string handCards(const GameState& state, Hand hand) {
  const HandCards& dealt = state.hands[hand];
  std::vector<std::string> cards;
  for (std::size_t slot = 1; slot <= kSlots; ++slot) {
    const auto position = static_cast<std::size_t>(wholeIndex(dealt.slots[slot]));
    // A slot holds a position in the shoe, and 0 means no card. Skipping rather than stopping
    // keeps cards in later slots.
    if (position == 0) continue;
    const ShoeCard& card = state.shoe.cards[position];
    const auto rank = static_cast<std::size_t>(wholeIndex(card.rank));
    cards.push_back(utf8Text(state.tables.cardName[rank]) + " of " +
                    kSuitNames[static_cast<std::size_t>(card.suit)]);
  }
  return listed(cards);
}

// "£100", "£7.50".
std::string pounds(float amount) {
  char text[32];
  // A negative amount would read "£-5", so endOfGameAlt negates the casino's winnings before the
  // call.
  if (amount == std::floor(amount)) {
    std::snprintf(text, sizeof text, "£%.0f", static_cast<double>(amount));
  } else {
    std::snprintf(text, sizeof text, "£%.2f", static_cast<double>(amount));
  }
  return text;
}

// "1 hand", "2 hands".
std::string counted(float count, const char* noun) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f %s%s", static_cast<double>(count), noun,
                count == 1 ? "" : "s");
  return text;
}

// The result is still in code page 437, with inner blanks kept; a blank row gives an empty string.
std::string trimmedRow(const Screen& screen, Row row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    text += static_cast<char>(screen.at(row.value, column).character);
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string utf8Text(std::string_view cp437) {
  std::string out;
  for (char code : cp437) out += cp437Utf8(static_cast<std::uint8_t>(code));
  return out;
}

// The prompt is trimmed before conversion, while each character is still one byte.
std::string cardTableAlt(const GameState& state, const Screen& screen) {
  return "The card table: the dealer's " + handCards(state, kDealer) + ", the player's " +
         handCards(state, kPlayer) + ", and the prompt \"" +
         utf8Text(trimmedRow(screen, kPromptRow)) + "\"";
}

std::string endOfGameAlt(const GameState& state, const Screen& /*screen*/) {
  std::vector<std::string> outcomes;
  for (HandOutcome outcome : kHandOutcomes) {
    const float count = state.outcomeCounts[outcome];
    if (count == 0) continue;
    char number[16];
    // Counts are floats, and std::to_string would write 3 as "3.000000".
    std::snprintf(number, sizeof number, "%.0f", static_cast<double>(count));
    outcomes.push_back(utf8Text(state.outcomeText[outcome]) + ": " + number);
  }
  const ScoreBoard& board = state.scoreBoard;
  // The players' gain is the casino's loss: 250 reads "£250 down", -40 reads "£40 up" and 0 reads
  // "even".
  const float casinoDown = board.playersNet;
  const std::string standing = casinoDown > 0   ? pounds(casinoDown) + " down"
                               : casinoDown < 0 ? pounds(-casinoDown) + " up"
                                                : "even";
  return "The end of the game: the player came in with " + pounds(state.startChips) +
         " and walks away with " + pounds(state.chips) + " after " +
         counted(state.handNumber, "hand") +
         (outcomes.empty() ? "" : " (" + listed(outcomes) + ")") + ", and the casino is " +
         standing + " over the " + counted(board.gamesPlayed, "game") + " played to date";
}

}  // namespace cardvale
