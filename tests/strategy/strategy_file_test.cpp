// Strategy files: the name rule, the fourteen items, loading as they stand, and a short file.
#include "strategy/strategy_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "records/record_file.h"
#include "strategy/strategy_fixture.h"
#include "support/screen_rows.h"

namespace cardvale {
namespace {

using testing::rowTrimmed;

// Starts from the base fixture's player, Ann with 200 chips, and adds only a quick way to fill in
// a strategy.
class StrategyFileTest : public StrategyTest {
 protected:
  // The ten stand-at totals rise by one from firstStandAt, so a value that lands in the wrong slot
  // shows: 12 gives 12 against a dealer's 2 and 21 against an 11. The reserved number and the file
  // name are left alone.
  void setStrategy(float walkAwayLevel, float maxHands, float firstStandAt) {
    Strategy& strategy = game.state.strategy;
    strategy.walkAwayLevel = walkAwayLevel;
    strategy.maxHands = maxHands;
    for (std::size_t value = 2; value <= 11; ++value) {
      strategy.standAt[value] = firstStandAt + static_cast<float>(value) - 2;
    }
  }
};

TEST_F(StrategyFileTest, NameTypedGetsTheExtensionAlways) {
  struct Case {
    const char* typed;
    const char* fileName;  // as kept in the strategy and shown in the player's name
    const char* onDisk;
  };
  // The extension is added even to a name that has it, so MY.KST becomes MY.KST.KST. Leading
  // blanks go and the inner one stays. The strategy keeps the letters as typed, while the name on
  // disk is in capitals.
  const Case cases[] = {
      {"bold", "bold.KST", "BOLD.KST"},
      {"MY.KST", "MY.KST.KST", "MY.KST.KST"},
      {"  Safe Bet", "Safe Bet.KST", "SAFE BET.KST"},
  };
  setStrategy(300, 50, 12);
  for (const Case& c : cases) {
    // Cleared so that no name from the case before is left when this one is checked.
    game.state.strategy.fileName.clear();
    platform.typeLine("   ");  // read as empty, so the name is asked for again
    platform.typeLine(c.typed);
    ASSERT_TRUE(runsToEnd([&] { saveStrategy(game); })) << c.typed;
    EXPECT_EQ(game.state.strategy.fileName, c.fileName);
    EXPECT_TRUE(std::filesystem::exists(c.onDisk)) << c.onDisk;
  }
}

// The fourteen are the header line, the reserved number, the walk-away level, the most hands and
// the ten stand-at totals: 1 + 3 + 10. The whole file is compared byte for byte, so order, blanks
// and line ends count too.
TEST_F(StrategyFileTest, SavedFileHoldsTheFourteenItems) {
  setStrategy(200, 2.5f, 16.5f);
  Strategy& strategy = game.state.strategy;
  // Slot 2 keeps the 16.5 set above; only slots 3 to 11 are replaced, with totals out of order, so
  // that they match the fixture.
  for (std::size_t value = 3; value <= 11; ++value) {
    const float standAt[] = {12, 21, 13, 14, 15, 16, 17, 17, 18};
    strategy.standAt[value] = standAt[value - 3];
  }
  strategy.reserved = 9;  // a new file always carries 0 there
  // A file already there under the same disk name must be replaced whole; bytes left over from it
  // would break the comparison below.
  writeFile("BOLD.KST", "an older strategy\r\n");
  platform.typeLine("Bold");
  ASSERT_TRUE(runsToEnd([&] { saveStrategy(game); }));
  EXPECT_EQ(readFile("BOLD.KST"), fixture("BOLD.KST"));
  EXPECT_EQ(currentStep, 3200);
}

TEST_F(StrategyFileTest, LoadedValuesAreTakenAsTheyStand) {
  // The header has no quotes here. The 0 hands and the totals 22, 5, -3 and 99 are answers outside
  // the ranges of the set-up dialog; loading keeps them unchanged.
  writeFile("ODD.KST",
            "Hand edited\r\n 7 \r\n 50 \r\n 0 \r\n 22 \r\n 5 \r\n-3 \r\n 16.5 \r\n 12 \r\n 13 \r\n"
            " 14 \r\n 15 \r\n 99 \r\n 1E+10 \r\n");
  platform.typeLine("odd");
  // Answers the "Press Enter to continue" that follows a load.
  platform.typeLine("");
  ASSERT_TRUE(runsToEnd([&] { loadStrategy(game); }));

  const Strategy& strategy = game.state.strategy;
  EXPECT_EQ(strategy.reserved, 7);
  EXPECT_EQ(strategy.walkAwayLevel, 50);  // below the chips held
  EXPECT_EQ(strategy.maxHands, 0);
  const float standAt[] = {22, 5, -3, 16.5f, 12, 13, 14, 15, 99, 1e10f};
  for (std::size_t value = 2; value <= 11; ++value) {
    EXPECT_EQ(strategy.standAt[value], standAt[value - 2]) << value;
  }
  EXPECT_EQ(strategy.fileName, "odd.KST");
  EXPECT_EQ(rowTrimmed(screen(), 1), " Enter filename for strategy to load:odd");
  EXPECT_EQ(rowTrimmed(screen(), 2), " Hand edited loaded in.");
  EXPECT_EQ(rowTrimmed(screen(), 3), "");
  EXPECT_EQ(rowTrimmed(screen(), 4), " Press Enter to continue");
  EXPECT_EQ(console.cursorRow().value, 5);
}

// The header is written in quotes because of names like this one: without them the comma would end
// the first item early, and each number after it would be read one place off.
TEST_F(StrategyFileTest, HeaderWithACommaReadsBackWithEveryValueInPlace) {
  game.state.playerName = "Smith, J";
  setStrategy(450.5f, 9999, 12);
  platform.typeLine("smith");
  ASSERT_TRUE(runsToEnd([&] { saveStrategy(game); }));
  const std::string header = "Cardvale v 1.08 strategy file created by Smith, J on 12-21-2003";
  // The 4 is for the two quotes and the two characters of the line end.
  EXPECT_EQ(readFile("SMITH.KST").substr(0, header.size() + 4), "\"" + header + "\"\r\n");

  const Strategy saved = game.state.strategy;
  // Emptied so that the values compared below can only have come from the file, and the screen is
  // cleared so that row 2 holds only what the load printed.
  game.state.strategy = Strategy{};
  console.clearScreen();
  platform.typeLine("SMITH");
  platform.typeLine("");
  ASSERT_TRUE(runsToEnd([&] { loadStrategy(game); }));
  const Strategy& loaded = game.state.strategy;
  EXPECT_EQ(loaded.reserved, 0);
  EXPECT_EQ(loaded.walkAwayLevel, saved.walkAwayLevel);
  EXPECT_EQ(loaded.maxHands, saved.maxHands);
  EXPECT_EQ(loaded.standAt, saved.standAt);
  EXPECT_EQ(rowTrimmed(screen(), 2), " " + header + " loaded in.");
}

// Typed names are code page 437 in the game; the file system spells them in UTF-8, capitals for a
// to z only.
TEST_F(StrategyFileTest, AnAccentedNameIsSavedInUtf8AndLoadsAgain) {
  setStrategy(300, 50, 12);
  platform.typeLine("strat\x82gie");  // stratégie
  ASSERT_TRUE(runsToEnd([&] { saveStrategy(game); }));
  EXPECT_EQ(game.state.strategy.fileName, "strat\x82gie.KST");
  // The listing is compared whole, so a second file under another spelling would fail too. The one
  // byte 82 becomes the two bytes c3 a9.
  EXPECT_EQ(listing(), (std::set<std::string>{"STRAT\xc3\xa9GIE.KST"}));

  const Strategy saved = game.state.strategy;
  game.state.strategy = Strategy{};
  // The same typed bytes must lead to the same UTF-8 name, or the load would miss the file just
  // saved.
  platform.typeLine("strat\x82gie");
  platform.typeLine("");
  ASSERT_TRUE(runsToEnd([&] { loadStrategy(game); }));
  EXPECT_EQ(game.state.strategy.fileName, "strat\x82gie.KST");
  EXPECT_EQ(game.state.strategy.walkAwayLevel, saved.walkAwayLevel);
  EXPECT_EQ(game.state.strategy.standAt, saved.standAt);
}

TEST_F(StrategyFileTest, ThirteenLinesEndTheGameAtTheFourteenthItem) {
  std::string bytes = fixture("BOLD.KST");
  // The last 18 is the stand-at total for 11, the final line, so erasing from there to the end
  // leaves thirteen lines. After the four leading items, the thirteenth is slot 10 and the
  // fourteenth slot 11.
  bytes.erase(bytes.rfind(" 18 \r\n"));
  writeFile("SHORT.KST", bytes);
  platform.typeLine("short");
  // The error has to reach the caller with its code and step; a load that returns is a failure in
  // itself.
  try {
    loadStrategy(game);
    ADD_FAILURE() << "the short file loaded";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code, kInputPastEnd);
    EXPECT_EQ(error.step, 3100);
  }
  // The fourteenth item was wanted, so the thirteenth had been read in its place.
  EXPECT_EQ(game.state.strategy.standAt[10], 17);
}

// A file that is not there is no reason to ask for the name again: the error leaves loadStrategy,
// with the step that the short file also gives.
TEST_F(StrategyFileTest, MissingFileEndsTheGame) {
  platform.typeLine("nowhere");
  try {
    loadStrategy(game);
    ADD_FAILURE() << "a missing file loaded";
  } catch (const RunError& error) {
    EXPECT_EQ(error.code, kFileNotFound);
    EXPECT_EQ(error.step, 3100);
  }
}

TEST_F(StrategyFileTest, TheTypedNameIsOnScreenBeforeTheFileIsOpened) {
  struct Case {
    bool saving;
    const char* row;  // as the line entry left it
    int code;
    int step;
  };
  // Two opens that must fail, one each way: loading a file that does not exist, and saving into a
  // folder that does not exist.
  const Case cases[] = {
      {false, " Enter filename for strategy to load:nowhere", kFileNotFound, 3100},
      {true, " Enter filename to save this strategy as:nodir/x", kPathNotFound, 3200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    console.clearScreen();
    game.state.strategy.fileName.clear();
    // The name to type is whatever follows the colon in the expected row, so the two cannot drift
    // apart.
    const std::string typed = std::string(c.row).substr(std::string(c.row).find(':') + 1);
    platform.typeLine(typed);
    std::vector<std::string> shown;
    // Keeps row 1 of each frame shown; the last one kept is what the player could see when the
    // open failed.
    platform.onShow([&](const Frame& frame) { shown.push_back(rowTrimmed(frame.screen, 1)); });
    try {
      c.saving ? saveStrategy(game) : loadStrategy(game);
      ADD_FAILURE() << "the file was opened";
    } catch (const RunError& error) {
      EXPECT_EQ(error.code, c.code);
      EXPECT_EQ(error.step, c.step);
    }
    // Every key was waiting, so nothing but the open itself brought the display up to date.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), c.row);
    // The callback refers to the vector of this pass of the loop, so it must be taken off before
    // the vector goes out of scope.
    platform.onShow(nullptr);
  }
}

}  // namespace
}  // namespace cardvale
