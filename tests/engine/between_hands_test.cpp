/*
 * Drives betweenHands on a headless table. A test sets chips, stake and play mode, queues the
 * keys, makes one call, and then reads the game state, the screen rows and the step marker. The
 * key that answers the prompt comes from the script or, in automatic mode, from a stub, while
 * stake entries are read from the script in both modes. A separate table pins the highest stake
 * that a chip count permits.
 */
#include "engine/between_hands.h"

#include <gtest/gtest.h>

#include <string>

#include "core/run_error.h"
#include "engine/stake_rules.h"
#include "engine/table_rules.h"
#include "platform/platform.h"
#include "support/golden_rows.h"
#include "support/screen_rows.h"
#include "support/table_game.h"

namespace cardvale {
namespace {

using testing::rowTrimmed;
using testing::TableGame;

TEST(BetweenHands, MaxStakeForTheChips) {
  struct Case {
    float chips, maxStake;
  };
  // The ceiling climbs by 5 at 110, 130, 150, 170 and 190 chips and stays at 50 from there up to
  // 1000. The half-chip cases 109.5, 129.5 and 189.5 hold the lower side of a threshold. With
  // fewer than 25 chips the ceiling is the chip count itself, even a fraction or a negative one.
  const Case cases[] = {
      {100, 25},    {109.5, 25}, {110, 30}, {129.5, 30}, {130, 35},  {150, 40},
      {170, 45},    {189.5, 45}, {190, 50}, {300, 50},   {1000, 50}, {24.5, 24.5},
      {22.5, 22.5}, {10, 10},    {3, 3},    {-5, -5},
  };
  for (const Case& c : cases) EXPECT_EQ(maxStakeFor(c.chips), c.maxStake) << c.chips;
}

std::string stayInGame(const Game&) {
  return " ";
}
std::string walkAway(const Game&) {
  return "Q";
}

TEST(BetweenHands, KeysAndTheStakeChange) {
  struct Case {
    const char* name;
    float chips, stake, mode;  // mode as answered: 1 the keyboard, 2 the automatic player
    const char* keys;          // typed: the between-hands key, then any stake entries
    bool automaticQuits;
    float playing, newStake;
    bool stakeAsked;
  };
  // Refused entries are followed by another try. With 300 chips, 55 is over the ceiling of 50, 12
  // is no multiple of 5, and 50 is taken. With 22.5 chips, 25 is too high, 22.5 is no multiple of
  // 5, and 20 is taken. Quitting skips the forced change, and with 3 chips no stake is asked for
  // at all.
  const Case cases[] = {
      {"another hand", 100, 25, 1, "x", false, 1, 25, false},
      {"enter is another hand", 100, 25, 1, "\r", false, 1, 25, false},
      {"change accepted", 300, 25, 1, "S55\r12\r50\r", false, 1, 50, true},
      {"lower case s", 100, 25, 1, "s0\r\r-5\r10\r", false, 1, 10, true},
      {"forced change", 10, 25, 1, " 15\r10\r", false, 1, 10, true},
      {"forced to a fraction", 22.5, 25, 1, "x25\r22.5\r20\r", false, 1, 20, true},
      {"quit", 100, 25, 1, "Q", false, 0, 25, false},
      {"quit over the maximum", 10, 25, 1, "q", false, 0, 25, false},
      {"no stake under 5 chips", 3, 25, 1, "S", false, 1, 25, false},
      {"automatic hand, key discarded", 100, 25, 2, "Q", false, 1, 25, false},
      {"automatic walks away", 100, 25, 2, "", true, 0, 25, false},
      {"automatic forced change", 22.5, 25, 2, "x20\r", false, 1, 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableGame table;
    table.state.chips = c.chips;
    table.state.stake = c.stake;
    table.state.mode = playModeOfAnswer(c.mode);
    // The stub is installed for keyboard cases too, so "quit" also shows that a typed Q wins over
    // a stub that would stay.
    table.game.autoPlayer.decideBetweenHandsKey = c.automaticQuits ? walkAway : stayInGame;
    table.console.moveCursor(Row{11}, Column{1});
    table.platform.typeKeys(c.keys);
    betweenHands(table.game);
    EXPECT_EQ(table.state.playing, c.playing) << c.name;
    EXPECT_EQ(table.state.stake, c.newStake) << c.name;
    // The prompt starts on row 11 and the stake dialog on row 12, so a blank row 12 means that no
    // stake was asked for.
    EXPECT_EQ(!rowTrimmed(table.screen(), 12).empty(), c.stakeAsked) << c.name;
    // An empty queue shows that the typed key is consumed even when the automatic player's answer
    // replaces it.
    EXPECT_EQ(table.platform.keysWaiting(), 0u) << c.name;
  }
}

// The asserts of the game's code are compiled into the tests' build.
TEST(BetweenHandsDeathTest, AnAutomaticGameWithoutItsPlayerStopsOnItsAssert) {
  TableGame table;
  table.state.chips = 100;
  table.state.stake = 25;
  table.state.mode = PlayMode::Automatic;
  table.game.autoPlayer.decideBetweenHandsKey = nullptr;
  EXPECT_DEATH(betweenHands(table.game), "decideBetweenHandsKey != nullptr");
}

TEST(BetweenHands, AnExtendedKeyIsAnotherHand) {
  TableGame table;
  table.console.moveCursor(Row{11}, Column{1});
  table.platform.typeKey(Key{0, scan::kUp});
  betweenHands(table.game);
  // The list constructor keeps the leading zero character; a plain C string would end there and
  // come out empty.
  EXPECT_EQ(table.state.lastKey, std::string({'\0', static_cast<char>(scan::kUp)}));
  EXPECT_EQ(table.state.playing, 1);
  EXPECT_EQ(currentStep, 7100);
}

TEST(BetweenHands, PromptAndStakeDialogRows) {
  TableGame table;
  table.state.chips = 22.5;
  table.state.stake = 25;
  table.console.moveCursor(Row{11}, Column{1});
  table.platform.typeKeys("x123456789\r20\r");
  betweenHands(table.game);
  EXPECT_EQ(currentStep, 7200);
  const Screen& screen = table.screen();
  // The second entry's line (row 13) first blanks the longer first answer.
  testing::expectRows(
      screen, {
                  {11, " Press S to change stake, Q to quit or any other key for another hand.",
                   "10/2*70 15/2*10"},
                  {12, "·Enter new stake (£ 5 - £ 22.5 and must be a multiple of £5)",
                   "15/2*1 10/2*59 15/2*20"},
                  {13, "·£20", "15/2*1 10/2*70 15/2*9"},
              });
  EXPECT_EQ(table.state.stake, 20);
}

}  // namespace
}  // namespace cardvale
