// The score file and strategy files under faults: the process killed while saving, a disk that
// fills up, refused names, and files far larger or stranger than the game ever writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "engine/game.h"
#include "platform/headless_platform.h"
#include "records/draft_file.h"
#include "records/record_file.h"
#include "records/records_fixture.h"
#include "records/score_file.h"
#include "records/score_file_lock.h"
#include "strategy/strategy_file.h"
#include "support/score_file_text.h"
#include "support/sequence_random.h"
#include "version.h"

namespace cardvale {
namespace {

// The board of the n-th save: every item differs from one save to the next, and names grow, so a
// file mixed from two saves, or cut short, shows.
ScoreBoard boardNumber(int n) {
  ScoreBoard board;
  board.gamesPlayed = static_cast<float>(n);
  board.playersNet = static_cast<float>(-n);
  for (int k = 1; k <= 20; ++k) {
    ScoreEntry& place = board.entries[static_cast<std::size_t>(k)];
    place.name = "Save " + std::to_string(n) + std::string(static_cast<std::size_t>(n % 50), '*');
    place.score = static_cast<float>((n % 10000) * 100 + k);  // 7 digits at most
  }
  return board;
}

// The score file reads as the whole board of one save; its number goes to n.
void expectOneWholeSave(int& n) {
  ScoreBoard board;
  ASSERT_NO_THROW(loadScoreBoard(board));
  n = static_cast<int>(board.gamesPlayed);
  const ScoreBoard expected = boardNumber(n);
  EXPECT_EQ(board.playersNet, expected.playersNet);
  for (std::size_t k = 1; k <= 20; ++k) {
    ASSERT_EQ(board.entries[k].name, expected.entries[k].name) << k;
    ASSERT_EQ(board.entries[k].score, expected.entries[k].score) << k;
  }
}

// A game on the headless console that can save and load strategy files.
struct StrategyGame {
  HeadlessPlatform platform;
  Console console{platform};
  SequenceRandom random{{0.5f}};
  Game game{console, random};
  StrategyGame() {
    game.state.title = "Cardvale";
    game.state.version = kVersionNumber;
    game.state.playerName = "Ann";
    console.setTextMode();
  }
  void save(const std::string& name, float walkAway) {
    game.state.strategy.fileName.clear();
    game.state.strategy.walkAwayLevel = walkAway;
    game.state.strategy.maxHands = walkAway + 1;
    for (std::size_t v = 2; v <= 11; ++v) {
      game.state.strategy.standAt[v] = walkAway + static_cast<float>(v);
    }
    platform.typeLine(name);
    saveStrategy(game);
  }
  void load(const std::string& name) {
    game.state.strategy.fileName.clear();
    platform.typeLine(name);
    platform.typeLine("");
    loadStrategy(game);
  }
};

class RecordFaultsTest : public InTempDirectory {
 protected:
  // Starts a child that saves over and over until the signal (SIGKILL, or one that ends the game
  // as a closed terminal or an interrupt does) ends it at a random moment, then checks the file.
  template <typename SaveForever>
  void killWhileSaving(int kills, SaveForever&& saveForever,
                       const std::function<void()>& checkWhole, int signalNumber = SIGKILL) {
    std::mt19937 random(20031221);
    std::uniform_int_distribution<int> delay(0, 3000);  // microseconds
    for (int i = 0; i < kills; ++i) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // The signal's own action, whatever the test program was started with; no core file.
        ::signal(signalNumber, SIG_DFL);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        saveForever(i);
        ::_exit(0);
      }
      ::usleep(static_cast<useconds_t>(delay(random)));
      ::kill(child, signalNumber);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "kill " << i;
      checkWhole();
      if (::testing::Test::HasFatalFailure() || ::testing::Test::HasFailure()) {
        FAIL() << "after kill " << i;
      }
    }
  }
  // Files in the folder besides the given one: drafts of killed saves.
  static int draftsBeside(const std::string& name) {
    int drafts = 0;
    for (const std::string& entry : listing()) {
      if (entry != name) {
        EXPECT_TRUE(isDraftName(entry, name)) << entry;
        ++drafts;
      }
    }
    return drafts;
  }
};

TEST_F(RecordFaultsTest, KilledSavingTheScoresLeavesOldOrNewWhole) {
  saveScoreBoard(boardNumber(0));
  int last = 0;
  killWhileSaving(
      1000,
      [](int kill) {
        for (int n = 1000 * (kill + 1);; ++n) saveScoreBoard(boardNumber(n));
      },
      [&] {
        int n = -1;
        expectOneWholeSave(n);
        // Nothing after the 42nd line: the file is exactly one save.
        const std::string bytes = readFile("CARDVALE.HST");
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 42);
        EXPECT_TRUE(bytes.ends_with(" \r\n"));
        last = n;
      });
  EXPECT_GT(last, 0) << "no save ever completed";
  // Killed saves leave their drafts; the next game's lock clears them away.
  const int drafts = draftsBeside("CARDVALE.HST");
  RecordProperty("drafts_left_by_kills", drafts);
  { ScoreFileLock lock; }
  EXPECT_EQ(listing(), (std::set<std::string>{"CARDVALE.HST"}));
}

// A file with a second name is rewritten in place, not replaced: a kill or a signal that ends the
// game leaves the old table or the new one for the reading rules (a shorter new one may stand
// before the end of the old one), never a torn one.
TEST_F(RecordFaultsTest, SignalledSavingInPlaceLeavesOldOrNewWhole) {
  for (const int signalNumber : {SIGKILL, SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(signalNumber);
    saveScoreBoard(boardNumber(0));
    std::filesystem::create_hard_link("CARDVALE.HST", "SECOND.HST");
    int last = -1;
    killWhileSaving(
        200,
        [](int kill) {
          for (int n = 1000 * (kill + 1);; ++n) saveScoreBoard(boardNumber(n));
        },
        [&] {
          int n = -1;
          expectOneWholeSave(n);
          EXPECT_EQ(std::filesystem::hard_link_count("CARDVALE.HST"), 2u);
          last = std::max(last, n);
        },
        signalNumber);
    EXPECT_GT(last, 0) << "no save ever completed";
    EXPECT_EQ(listing(), (std::set<std::string>{"CARDVALE.HST", "SECOND.HST"}));
    std::filesystem::remove("SECOND.HST");
  }
}

TEST_F(RecordFaultsTest, KilledSavingAStrategyLeavesOldOrNewWhole) {
  StrategyGame first;
  first.save("killed", 1);
  killWhileSaving(
      1000,
      [](int kill) {
        StrategyGame game;
        for (int n = 1000 * (kill + 1);; ++n) game.save("killed", static_cast<float>(n));
      },
      [&] {
        StrategyGame game;
        ASSERT_NO_THROW(game.load("killed"));
        const Strategy& strategy = game.game.state.strategy;
        EXPECT_EQ(strategy.maxHands, strategy.walkAwayLevel + 1);
        for (std::size_t v = 2; v <= 11; ++v) {
          ASSERT_EQ(strategy.standAt[v], strategy.walkAwayLevel + static_cast<float>(v));
        }
        const std::string bytes = readFile("KILLED.KST");
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 14);
      });
  // Strategy files are saved without a lock, so their drafts stay; the game never reads them.
  draftsBeside("KILLED.KST");
}

TEST_F(RecordFaultsTest, AFullDiskSavingAStrategyRaises61) {
  StrategyGame game;
  game.save("full", 7);
  const std::string old = readFile("FULL.KST");
  for (rlim_t limit : std::initializer_list<rlim_t>{0, 10, 60, 100}) {
    SCOPED_TRACE(limit);
    const RunError error = runErrorWithFileSizeLimit(limit, [] {
      StrategyGame child;
      child.save("full", 99);
    });
    EXPECT_EQ(error.code, kDiskFull);
    EXPECT_EQ(error.step, 3200);
    EXPECT_EQ(readFile("FULL.KST"), old);
    EXPECT_EQ(listing(), (std::set<std::string>{"FULL.KST"}));
  }
}

TEST_F(RecordFaultsTest, RefusedStrategyNamesRaiseTheirCodeAtTheirStep) {
  struct Case {
    const char* typed;
    bool saving;
    int code;
    int step;
  };
  const Case cases[] = {
      {"a*b", false, kBadFileName, 3100},
      {"a?b", true, kBadFileName, 3200},
      {"nodir/x", false, kPathNotFound, 3100},
      {"nodir/x", true, kPathNotFound, 3200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    StrategyGame game;
    const RunError error = runErrorOf([&] {
      if (c.saving)
        game.save(c.typed, 1);
      else
        game.load(c.typed);
    });
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.step, c.step);
    EXPECT_TRUE(listing().empty());
  }
}

// The 42 lines of a score file, the given name as the first entry's line.
std::string scoreFile(const std::string& firstName, const std::string& after = "") {
  return testing::scoreFileText([&](ScoreItem item, std::size_t place) -> std::string {
           if (item == ScoreItem::GamesPlayed) return " 7 ";
           if (item == ScoreItem::PlayersNet) return "-12.5 ";
           if (item == ScoreItem::Name) return place == 1 ? firstName : "P" + std::to_string(place);
           return place == 1 ? " 40 " : " 1 ";
         }) +
         after;
}

TEST_F(RecordFaultsTest, StrangeScoreFilesLoadByTheReadingRules) {
  std::string manyLines;
  for (int i = 0; i < 100000 - 42; ++i) manyLines += "junk line " + std::to_string(i) + "\r\n";
  const std::string megabyte(1 << 20, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    std::string firstName;  // as loaded; empty when the load fails
    int code = 0;
    int step = 0;
  };
  // A file is read as far as its 42 items, whatever follows them; a name longer than any the game
  // writes is refused when it is read.
  const std::string longest(1024, 'n');
  const Case cases[] = {
      {"100,000 lines", scoreFile("Ann", manyLines), "Ann"},
      {"lines after the table to 65,537 bytes",
       scoreFile("Ann", std::string(65537 - scoreFile("Ann").size(), 'j')), "Ann"},
      {"a name of 1,024 bytes", scoreFile(longest), longest},
      {"a quoted name of 1,024 bytes", scoreFile('"' + longest + '"'), longest},
      {"a name of 1,025 bytes", scoreFile(longest + "n"), "", kInputPastEnd, 5120},
      {"a name of one megabyte", scoreFile(megabyte), "", kInputPastEnd, 5120},
      {"one line of one megabyte", megabyte, "", kInputPastEnd, 5120},
      {"NUL bytes in a name", scoreFile(std::string("A\0n\0", 4)), std::string("A\0n\0", 4)},
      {"byte 26 inside a name", scoreFile("Ann\x1aLee"), "", kInputPastEnd, 5130},
      {"byte 26 first", "\x1a" + scoreFile("Ann"), "", kInputPastEnd, 5100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("CARDVALE.HST", c.bytes);
    ScoreBoard board;
    if (c.code != 0) {
      const RunError error = runErrorOf([&] { loadScoreBoard(board); });
      EXPECT_EQ(error.code, c.code);
      EXPECT_EQ(error.step, c.step);
      EXPECT_EQ(readFile("CARDVALE.HST"), c.bytes);
      continue;
    }
    ASSERT_NO_THROW(loadScoreBoard(board));
    EXPECT_EQ(board.gamesPlayed, 7);
    EXPECT_EQ(board.playersNet, -12.5f);
    EXPECT_EQ(board.entries[1].name, c.firstName);
    EXPECT_EQ(board.entries[1].score, 40);
    EXPECT_EQ(board.entries[20].name, "P20");
    // Saved again it holds the 42 items and loads back the same.
    saveScoreBoard(board);
    ScoreBoard again;
    ASSERT_NO_THROW(loadScoreBoard(again));
    EXPECT_EQ(again.entries[1].name, c.firstName);
    EXPECT_EQ(again.entries[20].score, 1);
    const std::string saved = readFile("CARDVALE.HST");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 42);
  }
}

TEST_F(RecordFaultsTest, StrangeStrategyFilesLoadByTheReadingRules) {
  StrategyGame writer;
  writer.save("good", 150);
  const std::string good = readFile("GOOD.KST");
  std::string manyLines;
  for (int i = 0; i < 100000 - 14; ++i) manyLines += " 99 \r\n";
  struct Case {
    const char* what;
    std::string bytes;
    float walkAwayLevel;  // -1 when the load fails with 62
  };
  const Case cases[] = {
      {"100,000 lines", good + manyLines, 150},
      {"a header of 1,024 bytes",
       std::string(1024, 'h') + "\r\n" + good.substr(good.find('\n') + 1), 150},
      {"a header of 1,025 bytes",
       std::string(1025, 'h') + "\r\n" + good.substr(good.find('\n') + 1), -1},
      {"a header of one megabyte",
       std::string(1 << 20, 'h') + "\r\n" + good.substr(good.find('\n') + 1), -1},
      {"NUL inside a number",
       good.substr(0, good.find('\n') + 1) + " 0 \r\n" +
           std::string(" 1\0"
                       "50 \r\n",
                       8) +
           good.substr(good.find('\n', good.find("150")) + 1),
       1},
      {"byte 26 before the last item", good.substr(0, good.rfind(" 161 ")) + "\x1a", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("ODD.KST", c.bytes);
    StrategyGame game;
    if (c.walkAwayLevel < 0) {
      const RunError error = runErrorOf([&] { game.load("odd"); });
      EXPECT_EQ(error.code, kInputPastEnd);
      EXPECT_EQ(error.step, 3100);
      continue;
    }
    const RunError error = runErrorOf([&] {
      game.load("odd");
      raiseRunError(0);
    });
    ASSERT_EQ(error.code, 0);
    EXPECT_EQ(game.game.state.strategy.walkAwayLevel, c.walkAwayLevel);
    EXPECT_EQ(game.game.state.strategy.standAt[11], 161);
  }
}

TEST_F(RecordFaultsTest, TextsReadBackAsWrittenAndInStep) {
  struct Case {
    std::string written;
    std::string readBack;
  };
  const Case cases[] = {
      {"Smith, J", "Smith, J"},
      {"Ann\rLee", "Ann\rLee"},
      {"Ann\nLee", "Ann\nLee"},
      {"Ann\tLee", "Ann\tLee"},
      {"Ann\x1aLee", "Ann\x1aLee"},
      {"  leading blanks", "leading blanks"},  // skipped before every item
      {"\"quoted\" first", "'quoted' first"},
      {"  \"quoted\" after blanks", "  'quoted' after blanks"},
      {"a \"quote\", and a comma", "a 'quote', and a comma"},
      {"a \"quote\" alone", "a \"quote\" alone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    {
      RecordFile file;
      file.openForWriting("TEXT.REC");
      file.writeText(c.written);
      file.writeNumber(42);
      file.close();
    }
    RecordFile file;
    file.openForReading("TEXT.REC");
    EXPECT_EQ(file.readText(), c.readBack);
    EXPECT_EQ(file.readNumber(), 42);
    EXPECT_EQ(runErrorOf([&] { file.readText(); }).code, kInputPastEnd);
  }
}

}  // namespace
}  // namespace cardvale
