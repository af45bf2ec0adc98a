/*
 * Runs the player's turn against stacked shoes and scripted keys, then checks the hand, the stake
 * multiplier, the bust flag and the prompt. dealHand must come before playerTurn, as it supplies
 * the cards and total that the turn starts from. A script that runs out while the turn still wants
 * a key throws ScriptEnded, which some tests use on purpose to stop at the prompt and inspect it.
 */
#include "engine/player_turn.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/table_rules.h"
#include "platform/headless_platform.h"
#include "support/screen_rows.h"
#include "support/table_game.h"

namespace cardvale {
namespace {

using testing::rowColors;
using testing::rowText;
using testing::TableGame;

constexpr char kFullPrompt[] = " Press C for a card, D to double down or SPACE to stick";
constexpr char kShortPrompt[] = " Press C for a card or SPACE to stick";

// The automatic player stand-in: sticks on no key, turns x into a lower-case d, passes the rest.
std::string autoKey(const Game&, const std::string& keyRead) {
  if (keyRead.empty()) return " ";
  return keyRead == "x" ? "d" : keyRead;
}

TEST(PlayerTurn, KeysCardsAndDoubleDown) {
  struct Case {
    const char* name;
    const char* shoe;          // the dealer's card, the player's two, then the cards to come
    float chips, stake, mode;  // mode as answered: 1 the keyboard, 2 the automatic player
    const char* keys;
    int cardsHeld;
    float total, multiplier, bust;
    float cardsDealt;
  };
  // Keys that do not apply are read and ignored. In "lower case c and d", c takes the 4D, the
  // question mark and Enter do nothing, d is refused because a card was taken, and the space
  // sticks. A double takes exactly one card and ends the turn, as does a bust, so those scripts
  // need no space. In "ninth card lost", the seventh C uses up a card that no slot can hold: 1 + 8
  // + 1 = 10 dealt.
  const Case cases[] = {
      {"double with chips for exactly twice", "9H 5C 6H 4D", 10, 5, 1, "D", 3, 15, 2, 0, 4},
      {"no double with 5 less", "9H 5C 6H 4D", 5, 5, 1, "Dd ", 2, 11, 1, 0, 3},
      {"lower case c and d", "9H 5C 6H 4D 2S", 100, 5, 1, "c?\rd ", 3, 15, 1, 0, 4},
      {"lower case d doubles", "9H 5C 6H 4D", 100, 5, 1, "zd", 3, 15, 2, 0, 4},
      {"no double after a card", "9H 2C 3H 4D 5S", 100, 5, 1, "CDC ", 4, 14, 1, 0, 5},
      {"double down to bust", "9H TH 6C KD", 100, 5, 1, "D", 3, 26, 2, 1, 4},
      {"cards to bust", "9H TH 6C KD", 100, 5, 1, "C", 3, 26, 1, 1, 4},
      {"21 does not end the turn", "9H TH 6C 5D", 100, 5, 1, "C ", 3, 21, 1, 0, 4},
      {"stick on two cards", "9H AS KH", 100, 5, 1, " ", 2, 21, 1, 0, 3},
      {"two aces start at 12", "9H AS AH", 100, 5, 1, " ", 2, 12, 1, 0, 3},
      {"ninth card lost", "9H 2C 2D 2H 2S 2C 2D AH AS", 100, 5, 1, "CCCCCCC ", 8, 14, 1, 0, 10},
      {"automatic player's key mapped", "9H 5C 6H 4D", 100, 5, 2, "x", 3, 15, 2, 0, 4},
      {"automatic player sticks", "9H 5C 6H 4D", 100, 5, 2, "", 2, 11, 1, 0, 3},
  };
  for (const Case& c : cases) {
    TableGame table;
    table.state.chips = c.chips;
    table.state.stake = c.stake;
    table.state.mode = playModeOfAnswer(c.mode);
    // Installed for keyboard cases as well, where the typed keys must still decide.
    table.game.autoPlayer.decideTurnKey = autoKey;
    testing::stackShoe(table.state, c.shoe);
    dealHand(table.game);
    table.platform.typeKeys(c.keys);
    playerTurn(table.game);
    const GameState& state = table.state;
    int held = 0;
    const HandCards& player = state.hands[kPlayer];
    while (held < kSlots && player.slots[static_cast<std::size_t>(held) + 1] > 0) ++held;
    EXPECT_EQ(held, c.cardsHeld) << c.name;
    EXPECT_EQ(state.totals[kPlayer], c.total) << c.name;
    EXPECT_EQ(state.stakeMultiplier, c.multiplier) << c.name;
    EXPECT_EQ(state.playerBust, c.bust) << c.name;
    EXPECT_EQ(state.playerToAct, 0) << c.name;
    EXPECT_EQ(state.shoe.cardsDealt, c.cardsDealt) << c.name;
    EXPECT_EQ(state.chips, c.chips) << c.name << ": chips move only at settlement";
    // A turn that ended too soon would leave keys here, and one that ended too late would already
    // have thrown ScriptEnded.
    EXPECT_EQ(table.platform.keysWaiting(), 0u) << c.name;
  }
}

TEST(PlayerTurn, DoubleDownIsOfferedWhenTwiceTheStakeIsCovered) {
  struct Case {
    float chips, stake;
    const char* shoe;
    bool offered;
  };
  // Chips must reach twice the stake: 50 covers a stake of 25, but 49.5 does not.
  const Case cases[] = {
      {10, 5, "9H 5C 6H", true},     {5, 5, "9H 5C 6H", false},   {50, 25, "9H 5C 6H", true},
      {49.5, 25, "9H 5C 6H", false}, {-5, 25, "9H 5C 6H", false},
  };
  for (const Case& c : cases) {
    TableGame table;
    table.state.chips = c.chips;
    table.state.stake = c.stake;
    testing::stackShoe(table.state, c.shoe);
    dealHand(table.game);
    EXPECT_EQ(mayDoubleDown(table.state), c.offered) << c.chips << " on " << c.stake;
    // With no key typed the turn waits at its prompt, where the script ends.
    EXPECT_THROW(playerTurn(table.game), ScriptEnded);
    std::string prompt = c.offered ? kFullPrompt : kShortPrompt;
    EXPECT_EQ(rowText(table.screen(), 9), prompt + std::string(80 - prompt.size(), ' '));
    // The short prompt has 37 characters but colours 63 columns, because blanks in the prompt's
    // colour follow it. They reach past the 55 columns of the full prompt.
    EXPECT_EQ(rowColors(table.screen(), 9), c.offered ? "10/2*55 15/2*25" : "10/2*63 15/2*17");
    EXPECT_EQ(table.state.playerToAct, 1);
  }
}

TEST(PlayerTurn, TheShortPromptCoversTheLongOneAfterACard) {
  TableGame table;
  testing::stackShoe(table.state, "9H 5C 6H 4D");
  dealHand(table.game);
  table.platform.typeKeys("C");
  EXPECT_THROW(playerTurn(table.game), ScriptEnded);
  // sizeof counts the terminating zero, so the padding adds 1 back: 37 characters and 43 blanks
  // fill the 80 columns.
  EXPECT_EQ(rowText(table.screen(), 9),
            std::string(kShortPrompt) + std::string(80 - sizeof kShortPrompt + 1, ' '));
  EXPECT_EQ(rowColors(table.screen(), 9), "10/2*63 15/2*17");
  // This 4 is a shoe position, not the card's rank: the deal took positions 1 to 3, and the C took
  // the next.
  EXPECT_EQ(table.state.hands[kPlayer].slots[3], 4);
}

TEST(PlayerTurn, AnEmptyShoeGivesNoCardAndTheTurnGoesOn) {
  TableGame table;
  table.state.shoe.cardsDealt = 205;
  testing::stackShoe(table.state, "9H 5C 6H");
  dealHand(table.game);
  table.platform.typeKeys("CC ");
  playerTurn(table.game);
  // The deal itself takes the last three cards, 205 + 3 = 208. Both C keys then leave the count
  // and the hand alone, and the turn still waits for the space.
  EXPECT_EQ(table.state.shoe.cardsDealt, 208);
  EXPECT_EQ(table.state.hands[kPlayer].slots[3], 0);
  EXPECT_EQ(table.state.totals[kPlayer], 11);
}

}  // namespace
}  // namespace cardvale
