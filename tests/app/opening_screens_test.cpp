// The opening screens through the headless console: the banner, the rules, the opening questions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "platform/headless_platform.h"
#include "support/golden_rows.h"
#include "support/headless_game.h"
#include "support/screen_rows.h"
#include "support/script_end.h"
#include "support/sequence_random.h"

namespace cardvale {
namespace {

using testing::expectRows;
using testing::rowColors;
using testing::rowText;
using testing::rowTrimmed;

// Plays the opening of a game from typed lines and checks what is left on the screen and in the
// game's state. A test first queues its answers on the platform, since the questions read them as
// they run, then runs the start-up and the questions, and last reads rows, colours, cursor and
// state. The fixture's runs may stop at a question that has no answer left. The table of limits
// builds a new game for each case and answers every question.
class OpeningScreensTest : public HeadlessGameTest {
 protected:
  // Below 0.5 a shade character is red, from 0.5 black: the rows alternate red, black, black.
  OpeningScreensTest()
      : HeadlessGameTest(std::make_unique<SequenceRandom>(std::vector<float>{0.1f, 0.7f, 0.5f})) {}
  // Runs the start-up and the opening questions until the script runs out.
  void runUntilScriptEnds() {
    // With nothing typed the run stops at the wait after the rules, which leaves the rules on the
    // screen to be checked.
    testing::runsToEnd([&] {
      startUp(game);
      askOpeningQuestions(game);
    });
  }
};

// The three random values repeat along the row as one red and two black characters. 26 such groups
// fill 78 of the 80 columns, so the last group is cut to one red and one black.
std::string shadeRowColors() {
  std::string runs;
  for (int i = 0; i < 26; ++i) runs += "4/7*1 0/7*2 ";
  return runs + "4/7*1 0/7*1";
}

TEST_F(OpeningScreensTest, TitleBannerAndRules) {
  runUntilScriptEnds();
  const std::string shade(80, '\xb0');
  for (int row : {1, 2, 8, 9}) {
    EXPECT_EQ(rowText(screen(), row), shade) << row;
  }
  EXPECT_EQ(rowColors(screen(), 1), shadeRowColors());
  EXPECT_EQ(rowTrimmed(screen(), 3), "");
  EXPECT_EQ(rowTrimmed(screen(), 4), std::string(29, ' ') + "Cardvale  v 1.08");
  // 29 blanks and 16 characters of title make 45, so the red run of 46 takes in one blank after
  // the text; 46 and 34 fill the row.
  EXPECT_EQ(rowColors(screen(), 4), "4/7*46 0/7*34");
  EXPECT_EQ(rowTrimmed(screen(), 6), std::string(26, ' ') + "(c)  2003  Dorvan Ketch");
  EXPECT_EQ(rowColors(screen(), 6), "0/7*80");
  // The dot at the start of a row stands for its leading blank.
  expectRows(
      screen(),
      {
          {11, "·In this version of the popular casino card game you try to make your hand"},
          {12, "·total as close to 21 as possible without going over. Picture cards count as",
           "0/7*80"},
          {13, "·10, Aces as 1 or 11 (whichever is better). If you beat the dealer's score"},
          {14, "·you win an amount equal to the stake - if he beats you you lose the stake."},
          {15, ""},
          {16, "·If your first two cards score exactly 21 that's Blackjack! You win 1.5 times"},
          {17, "·the stake. If you 'double down' this means you play double stake for the hand"},
          {18, "·but can draw only one card."},
          {19, ""},
          {20, "·The dealer always draws a card if his score is less than 17 but always stands"},
          {21, "·at 17 or more."},
          {22, ""},
          {23, "·Press Enter to continue"},
      });
  EXPECT_EQ(rowTrimmed(screen(), 10), "");
  // The prompt fills columns 1 to 24, its leading blank included, so the cursor waits in column
  // 25, just after it.
  EXPECT_EQ(console.cursorRow().value, 23);
  EXPECT_EQ(console.cursorColumn().value, 25);
}

TEST_F(OpeningScreensTest, OpeningQuestionsWithTheirRepeatRules) {
  platform.typeLine("");     // press Enter after the rules
  platform.typeLine("   ");  // a name of blanks reads as empty: asked again
  platform.typeLine("Ann");
  platform.typeLine("19.5");  // refused chips
  platform.typeLine("20.5");
  platform.typeLine("7");   // not a multiple of 5: the message
  platform.typeLine("30");  // a multiple out of range: asked again silently
  platform.typeLine("10");
  platform.typeLine("3");    // mode asked again
  platform.typeLine("1.5");  // accepted, plays as mode 1
  runUntilScriptEnds();

  EXPECT_EQ(game.state.playerName, "Ann");
  // 20.5 has an exact binary form, so comparing floats for equality holds here.
  EXPECT_EQ(game.state.chips, 20.5f);
  EXPECT_EQ(game.state.startChips, 20.5f);
  EXPECT_EQ(game.state.maxChips, 20.5f);
  EXPECT_EQ(game.state.stake, 10);
  EXPECT_EQ(game.state.mode, PlayMode::Keyboard);

  // The banner is drawn again above the questions, which start on row 11.
  EXPECT_EQ(rowTrimmed(screen(), 4), std::string(29, ' ') + "Cardvale  v 1.08");
  EXPECT_EQ(rowTrimmed(screen(), 10), "");
  // A refused answer stays on its row and the question is asked again below, so the rows record
  // every attempt in order. The blank name leaves row 11 with the question alone.
  expectRows(screen(),
             {
                 {11, "·Enter your name:", "0/7*80"},
                 {12, "·Enter your name:Ann"},
                 {13, ""},
                 {14, "·How much money do you want to take to the casino? (£20-£1,000) £19.5"},
                 {15, "·How much money do you want to take to the casino? (£20-£1,000) £20.5"},
                 {16, ""},
                 {17, "·How much do you want to stake on each hand (£5-£25) £7"},
                 {18, "·It must be a multiple of £5 (£5, £10 etc)"},
                 {19, "·How much do you want to stake on each hand (£5-£25) £30"},
                 {20, "·How much do you want to stake on each hand (£5-£25) £10"},
                 {21, ""},
                 {22, "·Do you want to play each hand (1) or test an automatic strategy (2)? 3"},
                 {23, "·Do you want to play each hand (1) or test an automatic strategy (2)? 1.5"},
             });
}

// How many rows of the screen begin with the text.
int rowsStartingWith(const Screen& screen, const std::string& text) {
  int count = 0;
  // Only trailing blanks are trimmed, so the text must begin with the row's leading blank. Each
  // match adds 1.
  for (int row = 1; row <= kRows; ++row) count += rowTrimmed(screen, row).starts_with(text);
  return count;
}

TEST(OpeningQuestions, TheLimitsOfChipsAndStake) {
  struct Case {
    std::vector<const char*> chips;  // the answers, the last one accepted
    float chipsKept;
    std::vector<const char*> stakes;
    float stakeKept;
    int multipleMessages;
  };
  // Both ends of the chips range are accepted, and a stake of 25 is accepted with only 20 chips.
  // The message answers only what is not a multiple of 5: 7 and 12.5 give two, while 0 and -5 are
  // refused without it.
  const Case cases[] = {
      {{"20"}, 20, {"5"}, 5, 0},
      {{"1000"}, 1000, {"10"}, 10, 0},
      {{"1000.5", "1000"}, 1000, {"25"}, 25, 0},
      {{"20"}, 20, {"2.5", "25"}, 25, 1},
      {{"abc", "100"}, 100, {"0", "-5", "5"}, 5, 0},
      {{"100"}, 100, {"7", "12.5", "15"}, 15, 2},
  };
  // The two prompts share their first words, so each text runs on far enough to tell them apart.
  // Both stop before the pound sign, which is the byte 9C on the screen, as in the message.
  const std::string chipsPrompt = " How much money do you want to take to the casino?";
  const std::string stakePrompt = " How much do you want to stake on each hand";
  const std::string message = " It must be a multiple of \x9c";
  for (const Case& c : cases) {
    // A new screen for each case keeps the rows of one case out of the counts of the next.
    HeadlessPlatform keys;
    Console screenOf{keys};
    SequenceRandom random{{0.0f}};
    Game fresh{screenOf, random};
    keys.typeLine("");  // after the rules
    keys.typeLine("Ann");
    for (const char* answer : c.chips) keys.typeLine(answer);
    for (const char* answer : c.stakes) keys.typeLine(answer);
    keys.typeLine("1");
    // The script answers every question, so both calls return by themselves and need no guard for
    // running out of keys.
    startUp(fresh);
    askOpeningQuestions(fresh);
    // The accepted chips and stake label a failure, such as 100/15 for the last case; no two cases
    // share a label.
    const std::string name = std::string(c.chips.back()) + "/" + c.stakes.back();
    EXPECT_EQ(fresh.state.chips, c.chipsKept) << name;
    EXPECT_EQ(fresh.state.startChips, c.chipsKept) << name;
    EXPECT_EQ(fresh.state.stake, c.stakeKept) << name;
    EXPECT_EQ(fresh.state.mode, PlayMode::Keyboard) << name;
    EXPECT_EQ(keys.keysWaiting(), 0U) << name;
    const Screen& shown = screenOf.screen();
    // One row for each answer means that no question was skipped or asked once too often. The
    // count needs all the rows still on the screen: the longest case ends near row 21.
    EXPECT_EQ(rowsStartingWith(shown, chipsPrompt), static_cast<int>(c.chips.size())) << name;
    EXPECT_EQ(rowsStartingWith(shown, stakePrompt), static_cast<int>(c.stakes.size())) << name;
    EXPECT_EQ(rowsStartingWith(shown, message), c.multipleMessages) << name;
  }
}

}  // namespace
}  // namespace cardvale
