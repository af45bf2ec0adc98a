// Whole games through the headless console, from the title screen to the credits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/end_of_game.h"
#include "app/error_screen.h"
#include "app/run_game.h"
#include "engine/card_tables.h"
#include "platform/headless_platform.h"
#include "records/record_file.h"
#include "support/game_tables.h"
#include "support/golden_rows.h"
#include "support/headless_game.h"
#include "support/screen_rows.h"
#include "support/sequence_random.h"

namespace cardvale {
namespace {

using testing::expectRows;
using testing::rowColors;
using testing::rowTrimmed;

class WholeGameTest : public HeadlessGameTest {
 protected:
  // Every exchange of the shuffle swaps position 1 with itself, so the shoe stays in pack, suit,
  // rank order: the dealer's first card is the ace of hearts, the player's the two and three.
  WholeGameTest() : HeadlessGameTest(std::make_unique<SequenceRandom>(std::vector<float>{0.0f})) {}

  void answerOpeningQuestions(const char* stake = "5") {
    platform.typeLine("");  // after the rules
    platform.typeLine("Ann");
    platform.typeLine("100");
    platform.typeLine(stake);
    platform.typeLine("1");
  }
};

TEST_F(WholeGameTest, AWonHandEntersTheHighScoreTable) {
  shipScoreFile();
  answerOpeningQuestions();
  // Four, Five and Six bring Two, Three to 20; the dealer stands on Ace, Seven (18); then quit.
  platform.typeKeys("ccc q");
  platform.typeLine("");  // the summary
  EXPECT_EQ(play(), -1);

  EXPECT_EQ(game.state.outcomeCounts[WinDealerNotBust], 1);
  EXPECT_EQ(game.state.chips, 105);
  // With every score of the shipped table at 0, a profit of 5 takes position 1.
  EXPECT_EQ(rowTrimmed(screen(), 1), " High Scores - most profitable sessions");
  EXPECT_EQ(rowTrimmed(screen(), 2), "");
  EXPECT_EQ(rowTrimmed(screen(), 3), " 1  Ann (2003)" + std::string(30, ' ') + "\x9c     5.00");
  EXPECT_EQ(rowColors(screen(), 3), "1/7*3 0/7*1 4/7*10 0/7*66");
  EXPECT_EQ(rowTrimmed(screen(), 22),
            " 20 Card Shark (2003)" + std::string(23, ' ') + "\x9c     0.00");
  std::string file = readFile("CARDVALE.HST");
  EXPECT_EQ(file.substr(0, 31), " 1 \r\n 5 \r\nAnn (2003)\r\n 5 \r\nCard");
}

TEST_F(WholeGameTest, SummaryScreenRowsAndColours) {
  shipScoreFile();
  answerOpeningQuestions();
  platform.typeKeys(" q");
  EXPECT_EQ(play(), -1);
  // The screen was cleared in blue, so only the texts printed in black or red show otherwise.
  expectRows(
      screen(),
      {
          {1, "·End of the game - cash in your chips!", "1/7*80"},
          {2, ""},
          {3, "·You came in with £ 100 and walk away with £ 95"},
          {4, "·The maximum number of chips you had at any stage was £ 100"},
          {5, ""},
          {6, "·In this game there were  1  hands with the following results:"},
          {7, ""},
          {8, "·You win - blackjack!                      0"},
          {9, "·You win - dealer not bust                 0", "1/7*1 0/7*25 1/7*13 4/7*5 1/7*36"},
          {10, "·You win - dealer bust                     0"},
          {11, "·Hands tied                                0"},
          {12, "·You lose - you're bust                    0"},
          {13, "·You lose - you're not bust                1"},
          {14, "·You lose - only dealer had blackjack      0"},
          {15, ""},
          {16, "·Over the  1  games played to date the casino is £ 5  up.", "0/7*57 1/7*23"},
          {17, ""},
          {18, ""},
          {19, ""},
          {20, "·Press Enter to continue"},
      });
  // The score file was written before the pause: one game, the casino five pounds up, and a
  // loss does not enter a table whose lowest score is 0.
  std::string file = readFile("CARDVALE.HST");
  EXPECT_EQ(file.substr(0, 10), " 1 \r\n-5 \r\n");
  EXPECT_EQ(file.find("Ann"), std::string::npos);
}

TEST_F(WholeGameTest, GameRunsToTheCreditsAndEndsWithStatusZero) {
  shipScoreFile();
  answerOpeningQuestions();
  platform.typeKeys(" q");
  platform.typeLine("");  // summary
  platform.typeLine("");  // high scores
  platform.typeLine("");  // credits
  EXPECT_EQ(play(), 0);
  // The line end after the credits' Enter scrolled the screen up by one row.
  EXPECT_EQ(rowTrimmed(screen(), 1), "");
  EXPECT_EQ(rowTrimmed(screen(), 2), "Thanks for playing Cardvale - I hope you enjoyed it.");
  EXPECT_EQ(rowTrimmed(screen(), 14), "Disclaimer");
  EXPECT_EQ(rowTrimmed(screen(), 23), "Press Enter to finish");
}

TEST_F(WholeGameTest, CreditsScreenRowsAndColours) {
  shipScoreFile();
  answerOpeningQuestions();
  platform.typeKeys(" q");
  platform.typeLine("");  // summary
  platform.typeLine("");  // high scores
  EXPECT_EQ(play(), -1);
  expectRows(
      screen(),
      {
          {1, "·           Cardvale v 1.08    (c) 2003  Dorvan Ketch", "0/7*80"},
          {2, ""},
          {3, "Thanks for playing Cardvale - I hope you enjoyed it.", "4/7*52 0/7*28"},
          {4, ""},
          {5, "Interested in more games?"},
          {6, "-------------------------"},
          {7, "Latest versions of this game, those below and others can be downloaded at"},
          {8, "https://cardvale.example.org/games", "0/7*80"},
          {9, ""},
          {10, ""},
          {11, ""},
          {12, ""},
          {13, ""},
          {14, ""},
          {15, "Disclaimer"},
          {16, "----------"},
          {17, "This software is provided 'as is'. I make no warranty,express or implied,"},
          {18, "of the merchantability of this software or its fitness for any particular"},
          {19, "purpose. In no circumstances shall I be liable for any damage,loss of profits,"},
          {20, "or any indirect or consequential loss arising out of the use of this software"},
          {21, "or inability to use this software, even if I have been advised of the possibilit"},
          {22, "y of such loss."},
          {23, ""},
          {24, "Press Enter to finish"},
      });
}

TEST_F(WholeGameTest, CasinoLineAndProfitFollowFromTheScoreFile) {
  struct Case {
    const char* netItem;  // the net total in the score file, after seven games
    float chips, startChips, maxChips;
    const char* casino;  // the end of row 16
    float topScore;      // position 1 of the table, all 0 before
  };
  const Case cases[] = {
      {"-1239.5 ", 105, 100, 105, "\x9c 1234.5  up.", 5},
      {" 245 ", 105, 100, 110, "\x9c 250  down.", 5},
      {"-5 ", 105, 100, 120, "\x9c 0  down.", 5},
      {" 1234567 ", 80.5f, 80, 120, "\x9c 1234567.5  down.", 0.5f},
      {" 0 ", 90, 100, 120, "\x9c 10  up.", 0},
  };
  std::string entries;
  for (int k = 1; k <= 20; ++k) entries += "\r\n 0 \r\n";
  for (const Case& c : cases) {
    writeFile("CARDVALE.HST", std::string(" 7 \r\n") + c.netItem + "\r\n" + entries);
    HeadlessPlatform keys;
    Console screenOf{keys};
    Game ended{screenOf, random};
    GameState& state = ended.state;
    loadTables(state);
    state.playerName = "Ann";
    state.chips = c.chips;
    state.startChips = c.startChips;
    state.maxChips = c.maxChips;
    state.handNumber = 1;
    EXPECT_THROW(showEndOfGame(ended), ScriptEnded) << c.netItem;
    EXPECT_EQ(rowTrimmed(screenOf.screen(), 16),
              std::string(" Over the  8  games played to date the casino is ") + c.casino)
        << c.netItem;
    EXPECT_EQ(state.scoreBoard.entries[1].score, c.topScore) << c.netItem;
  }
}

TEST_F(WholeGameTest, MissingScoreFileEndsOnTheErrorScreen) {
  answerOpeningQuestions();
  platform.typeKeys(" q");
  platform.typeLine("");  // the error screen's Enter
  EXPECT_EQ(play(), 1);
  // The results table ends on row 14; the handler starts with two line ends from row 15.
  expectRows(screen(),
             {
                 {15, ""},
                 {16, ""},
                 {17, "·*** ERROR ***", "4/7*14 1/7*66"},
                 {18, ""},
                 {19, "·ERR  53  --- ERL  5100", "0/7*24 1/7*56"},
                 {20, ""},
                 {21, "·Be sure to copy all files from the ZIP to the same folder before playing.",
                  "4/7*74 1/7*6"},
                 {22, ""},
                 {23, "Press Enter to finish"},
             });
  EXPECT_FALSE(std::filesystem::exists("CARDVALE.HST"));
}

TEST_F(WholeGameTest, TheErrorScreenShowsTheCodeAndStepAndTheHintFor53Alone) {
  struct Case {
    RunError error;
    bool hint;
  };
  const Case cases[] = {
      {{kFileNotFound, 5100}, true},  {{kPathNotFound, 5100}, false},
      {{kInputPastEnd, 5110}, false}, {{kPathAccessError, 5000}, false},
      {{kOutOfMemory, 5120}, false},  {{kDiskFull, 3200}, false},
  };
  const std::string hint =
      " Be sure to copy all files from the ZIP to the same folder before playing.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error.code);
    HeadlessPlatform keys;
    Console shown(keys);
    Game failed(shown, random);
    keys.typeLine("");
    handleRunError(failed, c.error);
    const std::string ended =
        " ERR  " + std::to_string(c.error.code) + "  --- ERL  " + std::to_string(c.error.step);
    EXPECT_EQ(rowTrimmed(shown.screen(), 3), " *** ERROR ***");
    EXPECT_EQ(rowTrimmed(shown.screen(), 5), ended);
    EXPECT_EQ(rowTrimmed(shown.screen(), 6), "");
    EXPECT_EQ(rowTrimmed(shown.screen(), 7), c.hint ? hint : "Press Enter to finish");
    EXPECT_EQ(rowTrimmed(shown.screen(), 9), c.hint ? "Press Enter to finish" : "");
  }
}

TEST_F(WholeGameTest, WhatWasDrawnIsOnScreenBeforeTheScoreFileIsOpened) {
  struct Case {
    const char* what;
    bool readOnly;  // false: no score file at all
    int code;
    int step;
    int row;            // the last row drawn before the file is opened
    const char* drawn;  // how that row begins
  };
  const Case cases[] = {
      {"loading a missing file", false, kFileNotFound, 5100, 14,
       " You lose - only dealer had blackjack"},
      {"saving a read-only file", true, kPathAccessError, 5000, 16,
       " Over the  1  games played to date the casino is"},
  };
  const auto begins = [](const Screen& screen, int row, const std::string& text) {
    return rowTrimmed(screen, row).rfind(text, 0) == 0;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("CARDVALE.HST");
    if (c.readOnly) {
      shipScoreFile();
      std::filesystem::permissions("CARDVALE.HST", std::filesystem::perms::owner_read);
    }
    HeadlessPlatform casePlatform;
    Console caseConsole(casePlatform);
    Game caseGame(caseConsole, random);
    std::vector<Screen> shown;
    casePlatform.onShow([&](const Frame& frame) { shown.push_back(frame.screen); });
    casePlatform.typeLine("");
    casePlatform.typeLine("Ann");
    casePlatform.typeLine("100");
    casePlatform.typeLine("5");
    casePlatform.typeLine("1");
    casePlatform.typeKeys(" q");
    casePlatform.typeLine("");  // the error screen's Enter
    EXPECT_EQ(runGame(caseGame), ExitStatus::Failed);
    // A frame from before the error screen showed the summary down to that row.
    const bool shownBefore = std::any_of(shown.begin(), shown.end(), [&](const Screen& frame) {
      bool error = false;
      for (int row = 1; row <= kRows; ++row) error = error || begins(frame, row, " *** ERROR");
      return !error && begins(frame, 1, " End of the game") && begins(frame, c.row, c.drawn);
    });
    EXPECT_TRUE(shownBefore);
    // The error screen follows below it, and it stays.
    const Screen& last = caseConsole.screen();
    const std::string ended =
        " ERR  " + std::to_string(c.code) + "  --- ERL  " + std::to_string(c.step);
    bool drawn = false;
    bool error = false;
    for (int row = 1; row <= kRows; ++row) {
      drawn = drawn || begins(last, row, c.drawn);
      error = error || rowTrimmed(last, row) == ended;
    }
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(error);
  }
}

}  // namespace
}  // namespace cardvale
