// The strategy set-up dialog through the headless console: its questions, screens and repeats.
#include "strategy/strategy_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "strategy/strategy_fixture.h"
#include "support/screen_rows.h"

namespace cardvale {
namespace {

using testing::rowColors;
using testing::rowText;

// These prompts end in the blank or the sign after which the answer is typed, so an answered row
// is expected as the prompt with the answer joined on.
const std::string kYesNo = " Yes (Y) or No (N) ? ";
const std::string kHands = " For (b), how many hands do you want to play at most? ";
const std::string kLevel = " For (c), at what level of chips will you walk away \x9c";
// The dealer's value and the rest of the question are added where a row is expected.
const std::string kWorth = " If the dealer's first card is worth";
const char kWalkAway1[] = " You will be assumed to walk away at the earlier of:";
const char kWalkAway2[] =
    " (a) you run out of money (b) after X hands (c) when money rises to \x9c"
    "Y";
const char kDraw1[] = " You will be assumed to draw cards until either";
const char kDraw2[] = " (a) you're bust (b) your hand totals X or more";
const char kStandAtHeading[] =
    " For (b), enter the values (between 12 and 21) you want to stand at.";

// A row as the dialog leaves it: its number, its text (blanks to the end of the row left out) and
// its colour runs.
struct ShownRow {
  int row;
  std::string text;
  std::string colors;
};

class StrategySetUpTest : public StrategyTest {
 protected:
  // Each row is compared over its full 80 cells, so stray characters after the text fail as well
  // as wrong ones in it. The row number is printed with a failure.
  void expectShownRows(std::initializer_list<ShownRow> rows) {
    for (const ShownRow& row : rows) {
      EXPECT_EQ(rowText(screen(), row.row), padded(row.text)) << row.row;
      EXPECT_EQ(rowColors(screen(), row.row), row.colors) << row.row;
    }
  }
  // The answers up to the stand-at screen: no load, then hands and level with refused ones.
  void typeWalkAwayAnswers() {
    // Hands of 0 and 10000 are refused and 2.5 is taken. With the fixture's 200 chips a level of
    // 150 is refused, and 200, equal to the chips, is taken.
    platform.typeLine("n");
    for (const char* hands : {"0", "10000", "2.5"}) platform.typeLine(hands);
    for (const char* level : {"150", "200"}) platform.typeLine(level);
  }
  // A stand-at for every dealer value, 11 and 22 refused for the first.
  void typeStandAtAnswers() {
    // Twelve answers for ten values: the dealer's 2 uses up three of them, 11, 22 and 16.5, and
    // the values 3 to 11 take one each.
    for (const char* total :
         {"11", "22", "16.5", "12", "21", "13", "14", "15", "16", "17", "17", "18"}) {
      platform.typeLine(total);
    }
  }
  // The banner fills rows 1 to 9 and row 10 is blank, which is why the screens below it are
  // expected from row 11 on.
  void expectBanner() {
    EXPECT_EQ(rowText(screen(), 1), std::string(80, '\xb0'));
    EXPECT_EQ(rowText(screen(), 4), padded(std::string(29, ' ') + "Cardvale  v 1.08"));
    EXPECT_EQ(rowText(screen(), 9), std::string(80, '\xb0'));
    EXPECT_EQ(rowText(screen(), 10), padded(""));
  }
};

TEST_F(StrategySetUpTest, LoadQuestionAskedUntilASingleLetterIsTyped) {
  console.setForeground(color::kRed);
  // The last answer is refused for its trailing blank, although on screen it looks just like a
  // plain y.
  for (const char* answer : {"maybe", "", "yes", "y "}) platform.typeLine(answer);
  // The typed keys run out at an open question, so the dialog does not end, and the screen can be
  // checked as it stands at that point.
  EXPECT_FALSE(runsToEnd([&] { setUpStrategy(game); }));

  const std::string question = " Do you want to load a previously saved strategy?";
  // Four refused answers fill rows 3 to 6, each under a new prompt, and the fifth prompt waits on
  // row 7. Only the question itself is in colour 4; the prompts are black.
  expectShownRows({
      {1, "", greyRow(0, 0)},
      {2, question, greyRow(4, question.size())},
      {3, kYesNo + "maybe", greyRow(0, 0)},
      {4, kYesNo, greyRow(0, 0)},
      {5, kYesNo + "yes", greyRow(0, 0)},
      {6, kYesNo + "y", greyRow(0, 0)},
      {7, kYesNo, greyRow(0, 0)},
  });
  EXPECT_EQ(console.cursorRow().value, 7);
  // Columns count from 1, so the cursor waits one past the length of the prompt.
  EXPECT_EQ(console.cursorColumn().value, static_cast<int>(kYesNo.size()) + 1);
  EXPECT_EQ(game.state.pauseSeconds, 0);
  EXPECT_EQ(currentStep, 7500);
}

TEST_F(StrategySetUpTest, AskYesNoTakesOnlyTheFourLetters) {
  struct Case {
    const char* line;
    const char* answer;  // empty: asked again
  };
  // Leading blanks and surrounding quotes are dropped and a comma ends the answer, so "n,o" counts
  // as N. A trailing blank is kept, which makes "y " two characters and refused.
  const Case cases[] = {
      {"Y", "Y"},   {"y", "Y"}, {"N", "N"}, {"n", "N"}, {"  n", "N"}, {"\"y\"", "Y"},
      {"n,o", "N"}, {"", ""},   {"no", ""}, {"y ", ""}, {"x", ""},    {"Yes", ""},
  };
  for (const Case& c : cases) {
    // A new platform and console for each case, so that nothing left from a refused line reaches
    // the next.
    HeadlessPlatform keys;
    Console prompt{keys};
    keys.typeLine(c.line);
    std::string answer;
    // A refused line leaves askYesNo waiting for another that never comes, so it does not return
    // and the answer stays empty.
    EXPECT_EQ(runsToEnd([&] { answer = askYesNo(prompt); }), *c.answer != '\0') << c.line;
    EXPECT_EQ(answer, c.answer) << c.line;
  }
}

TEST_F(StrategySetUpTest, WalkAwayScreenRepeatsRefusedAnswers) {
  platform.typeLine("n");
  for (const char* hands : {"0", "10000", "2.5"}) platform.typeLine(hands);
  platform.typeLine("150");
  EXPECT_FALSE(runsToEnd([&] { setUpStrategy(game); }));

  expectBanner();
  expectShownRows({
      {11, kWalkAway1, greyRow(1, std::strlen(kWalkAway1))},
      {12, kWalkAway2, greyRow(1, std::strlen(kWalkAway2))},
      {13, kHands + "0", greyRow(0, 0)},
      {14, kHands + "10000", greyRow(0, 0)},
      {15, kHands + "2.5", greyRow(0, 0)},
      {16, kLevel + "150", greyRow(0, 0)},
      {17, kLevel, greyRow(0, 0)},
      {18, "", greyRow(0, 0)},
  });
  EXPECT_EQ(game.state.strategy.maxHands, 2.5f);
  // The refused 150 is already in the strategy while the question is open again: an answer is
  // stored before it is checked.
  EXPECT_EQ(game.state.strategy.walkAwayLevel, 150);
}

TEST_F(StrategySetUpTest, HandsFromOneTo9999AreTakenAtTheFirstAnswer) {
  struct Case {
    const char* hands;
    float kept;
  };
  // 1 and 9999 are the ends of the range and are taken; 9999.5 is just past it, so the hands come
  // from the next answer, 200.
  const Case cases[] = {{"1", 1}, {"9999", 9999}, {"9999.5", 200}};
  for (const Case& c : cases) {
    HeadlessPlatform keys;
    Console prompts{keys};
    // Only the chips are set in this new game, since the walk-away level is checked against them.
    Game fresh{prompts, random};
    fresh.state.chips = 200;
    // A refused number of hands takes the next answer, 200, as the hands.
    for (const char* line : {"n", c.hands, "200", "200"}) keys.typeLine(line);
    // For a number that is taken, the first 200 is the level and the second is refused as a
    // stand-at total. For 9999.5 they are the hands and the level. Either way the level is 200 and
    // the keys run out before the dialog ends.
    EXPECT_FALSE(runsToEnd([&] { setUpStrategy(fresh); })) << c.hands;
    EXPECT_EQ(fresh.state.strategy.maxHands, c.kept) << c.hands;
    EXPECT_EQ(fresh.state.strategy.walkAwayLevel, 200) << c.hands;
  }
}

TEST_F(StrategySetUpTest, StandAtScreenRepeatsTheWholeLine) {
  typeWalkAwayAnswers();
  // 12 and 21 are taken, so both ends of the range belong to it, and 16.5 shows that fractions are
  // too.
  for (const char* total : {"11", "22", "16.5", "12", "21"}) platform.typeLine(total);
  EXPECT_FALSE(runsToEnd([&] { setUpStrategy(game); }));

  expectBanner();
  // A refused total repeats the question for the same dealer value on a new row, so 2 is seen
  // three times before 3 appears. The question for 5 is still waiting.
  expectShownRows({
      {11, kDraw1, greyRow(1, std::strlen(kDraw1))},
      {12, kDraw2, greyRow(1, std::strlen(kDraw2))},
      {13, "", greyRow(0, 0)},
      {14, kStandAtHeading, greyRow(0, 0)},
      {15, kWorth + " 2 then stand at 11", greyRow(0, 0)},
      {16, kWorth + " 2 then stand at 22", greyRow(0, 0)},
      {17, kWorth + " 2 then stand at 16.5", greyRow(0, 0)},
      {18, kWorth + " 3 then stand at 12", greyRow(0, 0)},
      {19, kWorth + " 4 then stand at 21", greyRow(0, 0)},
      {20, kWorth + " 5 then stand at", greyRow(0, 0)},
      {21, "", greyRow(0, 0)},
  });
  EXPECT_EQ(game.state.strategy.standAt[2], 16.5f);
  EXPECT_EQ(game.state.strategy.standAt[4], 21);
}

TEST_F(StrategySetUpTest, NewStrategyIsAlwaysSaved) {
  typeWalkAwayAnswers();
  // With these the questions are all answered, so the dialog goes on to the file name without
  // asking whether to save.
  typeStandAtAnswers();
  platform.typeLine("");  // an empty file name is asked for again
  platform.typeLine("bold");
  ASSERT_TRUE(runsToEnd([&] { setUpStrategy(game); }));

  const Strategy& strategy = game.state.strategy;
  EXPECT_EQ(strategy.maxHands, 2.5f);
  EXPECT_EQ(strategy.walkAwayLevel, 200);
  const float standAt[] = {16.5f, 12, 21, 13, 14, 15, 16, 17, 17, 18};
  for (std::size_t value = 2; value <= 11; ++value) {
    EXPECT_EQ(strategy.standAt[value], standAt[value - 2]) << value;
  }
  EXPECT_EQ(strategy.reserved, 0);
  EXPECT_EQ(strategy.fileName, "bold.KST");
  EXPECT_EQ(game.state.playerName, "Ann");
  EXPECT_EQ(game.state.pauseSeconds, 0);
  // The answers given above are those behind the saved fixture, so the dialog and the file writer
  // are checked together.
  EXPECT_EQ(readFile("BOLD.KST"), fixture("BOLD.KST"));
  EXPECT_EQ(currentStep, 3200);
  // Twelve stand-at lines and two name prompts scroll the screen up by four rows.
  EXPECT_EQ(rowText(screen(), 22), padded(" Enter filename to save this strategy as:"));
  EXPECT_EQ(rowText(screen(), 23), padded(" Enter filename to save this strategy as:bold"));
  EXPECT_EQ(rowText(screen(), 24), padded(""));
}

TEST_F(StrategySetUpTest, LoadingSkipsTheQuestionsAndTheSave) {
  writeFile("BOLD.KST", fixture("BOLD.KST"));
  platform.typeLine("Y");
  platform.typeLine("bold");
  // For the "Press Enter to continue" after the load. No answers about hands, level or totals are
  // typed, so a dialog that asked for them would not run to its end.
  platform.typeLine("");
  ASSERT_TRUE(runsToEnd([&] { setUpStrategy(game); }));

  EXPECT_EQ(rowText(screen(), 1), padded(""));
  // The load question and its yes or no prompt take rows 2 and 3, so the file name is asked for on
  // row 4 and not on row 1 as in a load by itself.
  EXPECT_EQ(rowText(screen(), 4), padded(" Enter filename for strategy to load:bold"));
  EXPECT_EQ(rowText(screen(), 5),
            padded(" Cardvale v 1.08 strategy file created by Ann on 12-21-2003 loaded in."));
  EXPECT_EQ(rowText(screen(), 7), padded(" Press Enter to continue"));
  EXPECT_EQ(game.state.strategy.maxHands, 2.5f);
  EXPECT_EQ(game.state.strategy.fileName, "bold.KST");
  EXPECT_EQ(game.state.pauseSeconds, 0);
  // The one entry in the working directory is the file written above, which shows that nothing was
  // saved under another name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace cardvale
