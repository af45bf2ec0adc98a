/*
 * Checks the score file and the score table by running them against files written byte by byte in
 * a temporary directory. A file holds 42 lines: the games played, the net total, then a name and a
 * score for each of 20 entries, kept at positions 1 to 20 of the board. Successful calls leave the
 * last step they reached in the shared currentStep, so those checks come directly after the call,
 * while failures carry their step in the RunError. The last tests work on a board in memory, for
 * the totals and for placing a new score.
 */
#include "records/score_file.h"

#include <sys/stat.h>

#include <cfloat>
#include <vector>

#include "records/record_file.h"
#include "records/records_fixture.h"
#include "support/score_file_text.h"
#include "support/shipped_score_file.h"

namespace cardvale {
namespace {

using ScoreFileTest = InTempDirectory;

std::string repeated(const std::string& line, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += line;
  return bytes;
}

// The first lines of a score file of 42 lines, the fixture for files cut short.
std::string firstLines(int count) {
  // Each name line reads "Name" and each number line " 1 ", so the lines are 6 and 5 bytes long
  // with CR LF.
  const std::string whole = testing::scoreFileText(
      [](ScoreItem item, std::size_t) { return item == ScoreItem::Name ? "Name" : " 1 "; });
  std::size_t end = 0;
  // Each search starts just after the previous line end, so end moves 0, 5, 10, 16 for the first
  // three lines. A count of 0 gives an empty string. A count above 42 must not be passed: find
  // would return npos, and adding 2 wraps it round to 1.
  for (int line = 0; line < count; ++line) end = whole.find("\r\n", end) + 2;
  return whole.substr(0, end);
}

TEST_F(ScoreFileTest, EmptyLinesLoadAsCardSharksAndSaveAsTheShippedFile) {
  writeFile("CARDVALE.HST", repeated("\r\n", 42));
  ScoreBoard board;
  // A value other than 0 shows that loading overwrites the total instead of leaving what the board
  // held.
  board.gamesPlayed = 9;
  loadScoreBoard(board);
  EXPECT_EQ(currentStep, 5160);
  EXPECT_EQ(board.gamesPlayed, 0);
  EXPECT_EQ(board.playersNet, 0);
  for (std::size_t k = 1; k <= 20; ++k) {
    EXPECT_EQ(board.entries[k].name, "Card Shark (2003)");
    EXPECT_EQ(board.entries[k].score, 0);
  }
  saveScoreBoard(board);
  EXPECT_EQ(currentStep, 5060);
  EXPECT_EQ(readFile("CARDVALE.HST"), testing::shippedScoreText());
}

TEST_F(ScoreFileTest, SavesTheFortyTwoItemsInOrder) {
  ScoreBoard board;
  board.gamesPlayed = 3;
  board.playersNet = 1234567.5f;
  for (std::size_t k = 1; k <= 20; ++k) {
    // Scores run from 20 at position 1 down to 1 at position 20; the first two are replaced below
    // by values that test the number and name formats.
    board.entries[k] = {"P" + std::to_string(k), 21.0f - static_cast<float>(k)};
  }
  board.entries[1] = {"Ann (2003)", 107.5f};
  board.entries[2] = {"Smith, J (2003)", -0.5f};
  saveScoreBoard(board);

  // The net total is rounded to seven digits, the name with a comma is put in quotes, and a
  // negative number has a minus where the others have their leading space.
  std::string expected =
      " 3 \r\n 1234568 \r\nAnn (2003)\r\n 107.5 \r\n\"Smith, J (2003)\"\r\n-.5 \r\n";
  for (int k = 3; k <= 20; ++k) {
    expected += "P" + std::to_string(k) + "\r\n " + std::to_string(21 - k) + " \r\n";
  }
  EXPECT_EQ(readFile("CARDVALE.HST"), expected);

  ScoreBoard loaded;
  loadScoreBoard(loaded);
  EXPECT_EQ(loaded.gamesPlayed, 3);
  EXPECT_EQ(loaded.playersNet, 1234568);  // seven significant digits pass through the file
  EXPECT_EQ(loaded.entries[2].name, "Smith, J (2003)");
  EXPECT_EQ(loaded.entries[2].score, -0.5f);
  EXPECT_EQ(loaded.entries[20].name, "P20");
  EXPECT_EQ(loaded.entries[20].score, 1);
}

TEST_F(ScoreFileTest, LinesAfterTheFortySecondAreIgnored) {
  writeFile("CARDVALE.HST", firstLines(42) + "extra\r\n 99 \r\n");
  ScoreBoard board;
  loadScoreBoard(board);
  EXPECT_EQ(board.entries[20].name, "Name");
  EXPECT_EQ(board.entries[20].score, 1);
  saveScoreBoard(board);
  EXPECT_EQ(readFile("CARDVALE.HST"), firstLines(42));
}

TEST_F(ScoreFileTest, AMissingFileRaises53At5100) {
  writeFile("cardvale.hst", firstLines(42));  // the small-letter name is not the score file
  ScoreBoard board;
  const RunError error = runErrorOf([&] { loadScoreBoard(board); });
  EXPECT_EQ(error.code, kFileNotFound);
  EXPECT_EQ(error.step, 5100);
}

TEST_F(ScoreFileTest, AFileCutShortRaises62AtTheReadThatFindsNoData) {
  struct Case {
    int lines;
    int step;
  };
  // The first two lines are both read at step 5100. After them an even number of lines leaves a
  // name to be read next, at 5120, and an odd number a score, at 5130: with 40 lines, 19 entries
  // are complete and the twentieth name is missing. An empty file exists, so it gives code 62
  // rather than 53.
  const Case cases[] = {{0, 5100}, {1, 5100}, {2, 5120}, {3, 5130}, {40, 5120}, {41, 5130}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    writeFile("CARDVALE.HST", firstLines(c.lines));
    ScoreBoard board;
    const RunError error = runErrorOf([&] { loadScoreBoard(board); });
    EXPECT_EQ(error.code, kInputPastEnd);
    EXPECT_EQ(error.step, c.step);
  }
}

TEST_F(ScoreFileTest, AReadOnlyFileRaises75At5000AndStaysAsItWas) {
  writeFile("CARDVALE.HST", firstLines(42));
  ::chmod("CARDVALE.HST", 0444);
  const RunError error = runErrorOf([] { saveScoreBoard(ScoreBoard{}); });
  EXPECT_EQ(error.code, kPathAccessError);
  EXPECT_EQ(error.step, 5000);
  EXPECT_EQ(readFile("CARDVALE.HST"), firstLines(42));
  // The directory listing shows that the failed save leaves no second file behind.
  EXPECT_EQ(listing(), (std::set<std::string>{"CARDVALE.HST"}));
}

TEST_F(ScoreFileTest, AFullDiskRaises61AndKeepsTheOldFile) {
  writeFile("CARDVALE.HST", firstLines(42));
  ScoreBoard board;
  board.gamesPlayed = 5;
  for (std::size_t k = 1; k <= 20; ++k) board.entries[k].name = "Card Shark (2003)";
  // The file written: " 5 " CR LF (5 bytes), " 0 " CR LF (10), the first name and CR LF (29),
  // its score and CR LF (34), the second name and CR LF (53).
  struct Case {
    rlim_t limit;
    int step;
  };
  // A limit that equals the end of a line lets that line through and the next one fails. At 10
  // both totals fit and the first name fails at 5020; at 30 that name fits, ending at 29, and its
  // score fails at 5030. The totals share step 5000, so 4 and 9 give the same step.
  const Case cases[] = {{0, 5000},  {4, 5000},  {9, 5000},  {10, 5020}, {20, 5020},
                        {30, 5030}, {34, 5020}, {50, 5020}, {53, 5030}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    // The save runs in a child process because a lowered hard limit would stay in force for the
    // later cases and for writing the test files. The child works in the same directory, so its
    // effect on the file can be checked here.
    const RunError error = runErrorWithFileSizeLimit(c.limit, [&] { saveScoreBoard(board); });
    EXPECT_EQ(error.code, kDiskFull);
    EXPECT_EQ(error.step, c.step);
    EXPECT_EQ(readFile("CARDVALE.HST"), firstLines(42));
    EXPECT_EQ(listing(), (std::set<std::string>{"CARDVALE.HST"}));
  }
}

TEST_F(ScoreFileTest, HugeNumbersLoadAsTheLargestFloatOfTheirSign) {
  // The first four lines of the fixture take 5 + 5 + 6 + 5 = 21 bytes; substr(21) drops them, so
  // the four lines given here replace them and the count stays 42.
  writeFile("CARDVALE.HST", " 1E39 \r\n-1E39 \r\nAnn\r\n 1D40 \r\n" + firstLines(42).substr(21));
  ScoreBoard board;
  loadScoreBoard(board);
  EXPECT_EQ(board.gamesPlayed, FLT_MAX);
  EXPECT_EQ(board.playersNet, -FLT_MAX);
  EXPECT_EQ(board.entries[1].score, FLT_MAX);
  // The game goes on from there: the totals stay finite and the board saves and loads again.
  recordGame(board, 150, 100);
  // Adding one game or a few chips is far below the spacing of floats at this size, so both totals
  // stay where they were.
  EXPECT_EQ(board.gamesPlayed, FLT_MAX);
  EXPECT_EQ(board.playersNet, -FLT_MAX);
  saveScoreBoard(board);
  EXPECT_EQ(readFile("CARDVALE.HST").substr(0, 53),
            " 3.402823E+38 \r\n-3.402823E+38 \r\nAnn\r\n 3.402823E+38 \r\n");
  ScoreBoard again;
  loadScoreBoard(again);
  // The file keeps seven digits, so the value read back is slightly below FLT_MAX.
  EXPECT_EQ(again.gamesPlayed, 3.402823e38f);
  EXPECT_EQ(again.entries[2].name, "Name");
}

TEST(RecordGame, AddsTheGameToTheTotals) {
  struct Case {
    float net, chips, startChips, expectedNet;
  };
  // The chips are added to the net total before the chips brought are taken off.
  const Case cases[] = {{0, 150, 100, 50},
                        {-20, 80, 100, -40},
                        {1234568, 107.5f, 100, 1234575.5f},
                        {16777216, 1, 1, 16777215}};
  for (const Case& c : cases) {
    ScoreBoard board;
    board.gamesPlayed = 4;
    board.playersNet = c.net;
    recordGame(board, c.chips, c.startChips);
    EXPECT_EQ(board.playersNet, c.expectedNet);
    EXPECT_EQ(board.gamesPlayed, 5);
  }
}

// Positions 1..20 after the insertion, by where each entry came from: 0 is the new entry.
std::vector<int> positions(std::initializer_list<int> leading, int from) {
  // The leading positions are given in full and the rest count up from the value of from:
  // positions({0}, 2) is 0, 2, 3 up to 20, so old entry 1 is gone.
  std::vector<int> result(leading);
  while (result.size() < 20) result.push_back(from++);
  return result;
}

// The new entry takes the first position whose score is strictly lower, and the entry it pushes
// out is carried on down by the same rule. With 60 among 100, 50, 50, 20, it takes position 2; the
// old 50 passes its equal at 3 and takes 4; the 20 takes 5, and the 0 from there finds nothing
// lower and drops out.
TEST(InsertScore, ExchangeRule) {
  struct Case {
    const char* label;
    std::vector<float> leadingScores;  // the rest of the table holds restScore
    float restScore;
    float profit;
    std::vector<int> expected;
    // The step is 5170 when the profit is below the score at position 20, and 5200 otherwise, even
    // if no entry moves: a profit of 0 against all zeros ends at 5200.
    int lastStep;
  };
  const Case cases[] = {
      {"all zeros, 0.5 takes position 1 and the first leaves",
       {},
       0,
       0.5f,
       positions({0}, 2),
       5200},
      {"all zeros, a profit of 0 changes nothing", {}, 0, 0, positions({}, 1), 5200},
      {"all zeros, a loss changes nothing", {}, 0, -1, positions({}, 1), 5170},
      {"60 among 100, 50, 50, 20", {100, 50, 50, 20}, 0, 60, positions({1, 0, 3, 2, 4}, 6), 5200},
      {"the highest of the equal lowest scores drops",
       {100, 50},
       10,
       60,
       positions({1, 0, 2}, 4),
       5200},
      {"an equal profit goes below its equals",
       {100, 50, 20},
       0,
       50,
       positions({1, 2, 0, 3}, 5),
       5200},
      {"an unordered table is not sorted", {10, 30, 20}, 0, 15, positions({0, 2, 3, 1}, 5), 5200},
      {"below position 20", {}, 5, 4, positions({}, 1), 5170},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScoreBoard board;
    for (std::size_t k = 1; k <= 20; ++k) {
      const float score = k <= c.leadingScores.size() ? c.leadingScores[k - 1] : c.restScore;
      board.entries[k] = {"P" + std::to_string(k), score};
    }
    // The copy is needed because insertScore changes the board in place, while the expected values
    // name entries by their old positions.
    const ScoreBoard before = board;
    insertScore(board, "New (2003)", c.profit);
    EXPECT_EQ(currentStep, c.lastStep);
    for (std::size_t k = 1; k <= 20; ++k) {
      const int from = c.expected[k - 1];
      // One branch makes a temporary, so the conditional yields a new object, which the const
      // reference keeps alive to the end of the loop body.
      const ScoreEntry& want = from == 0 ? ScoreEntry{"New (2003)", c.profit}
                                         : before.entries[static_cast<std::size_t>(from)];
      EXPECT_EQ(board.entries[k].name, want.name) << "position " << k;
      EXPECT_EQ(board.entries[k].score, want.score) << "position " << k;
    }
  }
}

}  // namespace
}  // namespace cardvale
