// Two games ending at the same moment in one folder: the score file counts both, because each
// holds the folder locked from reading the score file to writing it back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/end_of_game.h"
#include "app/run_game.h"
#include "engine/card_tables.h"
#include "platform/headless_platform.h"
#include "records/draft_file.h"
#include "records/record_file.h"
#include "records/records_fixture.h"
#include "records/score_file.h"
#include "records/score_file_lock.h"
#include "support/files.h"
#include "support/screen_rows.h"
#include "support/script_end.h"
#include "support/sequence_random.h"
#include "support/shipped_score_file.h"

namespace cardvale {
namespace {

class ScoreRaceTest : public InTempDirectory {
 protected:
  void SetUp() override {
    InTempDirectory::SetUp();
    testing::shipScoreFile();
  }
};

// A child that takes the score file's lock and lets it go after the time given, or holds it
// until it is killed; its pid once it holds it, -1 when it could not start.
pid_t startLockHolder(std::chrono::milliseconds held = std::chrono::milliseconds{0}) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t holder = ::fork();
  if (holder == 0) {
    ScoreFileLock lock;
    (void)::write(ready[1], "x", 1);
    if (held.count() == 0) ::pause();
    ::usleep(static_cast<useconds_t>(held.count() * 1000));
    ::_exit(0);
  }
  ::close(ready[1]);
  char byte;
  const bool isHeld = holder > 0 && ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  return isHeld ? holder : -1;
}

// A finished game's end, from the summary to the credits; true when it got past the save. The
// frames shown go to the hook, where one is given.
bool endGame(const std::string& name, float chips,
             const std::function<void(const Frame&)>& onShow = {}) {
  HeadlessPlatform platform;
  if (onShow) platform.onShow(onShow);
  Console console(platform);
  SequenceRandom random({0.5f});
  Game game(console, random);
  GameState& state = game.state;
  setConstants(state);
  loadCardTables(state);
  state.playerName = name;
  state.startChips = 100;
  state.chips = chips;
  state.maxChips = chips;
  console.setTextMode();
  for (int i = 0; i < 4; ++i) platform.typeLine("");
  try {
    testing::runsToEnd([&] { showEndOfGame(game); });
  } catch (const RunError&) {
    return false;
  }
  return currentStep >= 5060;
}

// Starts the games, a child process each, at the same moment, and waits for them all; true when
// every one got past its save.
bool raceGames(const std::vector<std::function<bool()>>& games) {
  int barrier[2];
  if (::pipe(barrier) != 0) return false;
  std::vector<pid_t> children;
  for (const auto& game : games) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(barrier[1]);
      char go;
      (void)::read(barrier[0], &go, 1);  // returns when the parent closes its end
      ::_exit(game() ? 0 : 1);
    }
    if (child > 0) children.push_back(child);
  }
  ::close(barrier[0]);
  ::close(barrier[1]);
  bool all = children.size() == games.size();
  for (const pid_t child : children) {
    int status = 0;
    const bool ended =
        ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    all = all && ended;
  }
  return all;
}

TEST_F(ScoreRaceTest, TwoGamesEndingTogetherAHundredTimesAreAllCounted) {
  constexpr int kRounds = 100;
  for (int round = 0; round < kRounds; ++round) {
    int barrier[2];
    ASSERT_EQ(::pipe(barrier), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
      children[c] = ::fork();
      ASSERT_GE(children[c], 0);
      if (children[c] == 0) {
        ::close(barrier[1]);
        char go;
        (void)::read(barrier[0], &go, 1);  // returns when the parent closes its end
        ::_exit(endGame(c == 0 ? "Ann" : "Bob", c == 0 ? 101.0f : 102.0f) ? 0 : 1);
      }
    }
    ::close(barrier[0]);
    ::close(barrier[1]);  // both start now
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
  }
  ScoreBoard board;
  loadScoreBoard(board);
  EXPECT_EQ(board.gamesPlayed, 2 * kRounds);
  EXPECT_EQ(board.playersNet, 3 * kRounds);  // +1 and +2 a round
  // Both players reached the table; Bob's 2 above Ann's 1, the latest of equal scores on top.
  EXPECT_EQ(board.entries[1].name, "Bob (2003)");
  EXPECT_EQ(board.entries[1].score, 2);
  EXPECT_EQ(board.entries[20].score, 2);
  EXPECT_EQ(listing(), (std::set<std::string>{"CARDVALE.HST"}));
}

// Twelve games ending together in one folder, again and again, a moment apart: each save
// renames a new file over the name while the others wait on the old one, and a game coming
// later opens the new one. So each must check, once it has the lock, that the name still leads
// to the file it locked, or two would load and save at once and a game would be lost.
TEST_F(ScoreRaceTest, TwelveGamesEndingTogetherAreAllCounted) {
  constexpr int kRounds = 30;
  constexpr int kGames = 12;
  std::vector<std::function<bool()>> games;
  games.reserve(kGames);
  for (int c = 0; c < kGames; ++c) {
    games.emplace_back([c] {
      ::usleep(static_cast<useconds_t>(c * 1500));
      return endGame("Ann", 101.0f);
    });
  }
  for (int round = 0; round < kRounds; ++round) ASSERT_TRUE(raceGames(games)) << "round " << round;
  ScoreBoard board;
  loadScoreBoard(board);
  EXPECT_EQ(board.gamesPlayed, kGames * kRounds);
  EXPECT_EQ(board.playersNet, kGames * kRounds);
  EXPECT_EQ(listing(), (std::set<std::string>{"CARDVALE.HST"}));
}

// A game waiting on the score file while another game's save renames a new file over the name
// must, once it has the old file, wait for the game that now holds the new one: it is not done
// while that game holds it, and it is counted once that game lets go.
TEST_F(ScoreRaceTest, AGameWaitingOnARenamedFileWaitsForTheNewOne) {
  const pid_t first = startLockHolder();
  ASSERT_GT(first, 0);
  const pid_t waiter = ::fork();
  ASSERT_GE(waiter, 0);
  if (waiter == 0) ::_exit(endGame("Ann", 101.0f) ? 0 : 1);
  ::usleep(200 * 1000);  // the waiter has opened the old file and waits on it
  std::filesystem::copy_file("CARDVALE.HST", "NEW.HST");
  std::filesystem::rename("NEW.HST", "CARDVALE.HST");
  const pid_t second = startLockHolder();  // a game that holds the new file
  ASSERT_GT(second, 0);
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  ::usleep(500 * 1000);
  int status = 0;
  const pid_t early = ::waitpid(waiter, &status, WNOHANG);
  EXPECT_EQ(early, 0) << "went on while the new file was held";
  ::kill(second, SIGKILL);
  ::waitpid(second, nullptr, 0);
  if (early == 0) {
    ASSERT_EQ(::waitpid(waiter, &status, 0), waiter);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ScoreBoard board;
  loadScoreBoard(board);
  EXPECT_EQ(board.gamesPlayed, 1);
}

// Games reaching one score file through other names meet on the file itself: hard links in
// three folders, and a folder the players may write in but not list.
TEST_F(ScoreRaceTest, GamesThroughOtherNamesAreAllCounted) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::vector<std::string> folders;  // where the games start, one each
  };
  fs::create_directories("hard/a");
  fs::create_directories("hard/b");
  fs::create_directories("hard/c");
  fs::copy_file("CARDVALE.HST", "hard/a/CARDVALE.HST");
  fs::create_hard_link("hard/a/CARDVALE.HST", "hard/b/CARDVALE.HST");
  fs::create_hard_link("hard/a/CARDVALE.HST", "hard/c/CARDVALE.HST");
  fs::create_directory("unlisted");
  fs::copy_file("CARDVALE.HST", "unlisted/CARDVALE.HST");
  fs::permissions("unlisted", fs::perms(0300));
  const Case cases[] = {{"three hard links", {"hard/a", "hard/b", "hard/c"}},
                        {"a folder that may not be listed", {"unlisted", "unlisted", "unlisted"}}};
  constexpr int kRounds = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::function<bool()>> games;
    for (const std::string& folder : c.folders) {
      games.emplace_back(
          [folder] { return ::chdir(folder.c_str()) == 0 && endGame("Ann", 101.0f); });
    }
    for (int round = 0; round < kRounds; ++round) {
      ASSERT_TRUE(raceGames(games)) << "round " << round;
    }
    ASSERT_EQ(::chdir(c.folders.front().c_str()), 0);
    ScoreBoard board;
    loadScoreBoard(board);
    EXPECT_EQ(board.gamesPlayed, 3 * kRounds);
    EXPECT_EQ(board.playersNet, 3 * kRounds);
    ASSERT_EQ(::chdir(directory().c_str()), 0);
  }
  EXPECT_EQ(fs::hard_link_count("hard/a/CARDVALE.HST"), 3u);
  fs::permissions("unlisted", fs::perms(0700));
  EXPECT_EQ(std::distance(fs::directory_iterator("unlisted"), {}), 1);
}

// A game that holds the file and does not go on (stopped, say) holds the next one thirty
// seconds, not for ever: then code 70 at the step of reading the score file. The waiting game is
// told after a second that it waits, and again when it gives up.
TEST_F(ScoreRaceTest, TheLockGivesUpAfterThirtySecondsWith70) {
  const pid_t holder = startLockHolder();
  ASSERT_GT(holder, 0);
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  std::vector<std::pair<bool, Clock::duration>> told;
  markStep(Step::kCardDealt);
  const RunError error = runErrorOf([&] {
    ScoreFileLock lock([&](bool waiting) { told.emplace_back(waiting, Clock::now() - started); });
  });
  const auto waited = Clock::now() - started;
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(error.code, kPermissionDenied);
  EXPECT_EQ(error.step, 5100);
  EXPECT_GE(waited, std::chrono::seconds(30));
  EXPECT_LT(waited, std::chrono::seconds(32));
  ASSERT_EQ(told.size(), 2u);
  EXPECT_TRUE(told[0].first);
  EXPECT_GE(told[0].second, std::chrono::seconds(1));
  EXPECT_LT(told[0].second, std::chrono::milliseconds(1500));
  EXPECT_FALSE(told[1].first);
  EXPECT_GE(told[1].second, std::chrono::seconds(30));
}

// A game that waits for another says so on row 24, which the summary leaves empty and a 24-row
// window still shows, after about a second; when the other game lets go within the wait, the
// message goes and the game is counted. A game that does not wait shows nothing there.
TEST_F(ScoreRaceTest, AWaitingGameSaysSoAndIsCounted) {
  struct Case {
    const char* what;
    int heldMilliseconds;  // 0: no other game
    bool told;
  };
  const Case cases[] = {{"another game for three seconds", 3000, true},
                        {"another game for a moment", 300, false},
                        {"no other game", 0, false}};
  const std::string message = " Another game is using the score file - please wait.";
  float games = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const pid_t holder =
        c.heldMilliseconds > 0 ? startLockHolder(std::chrono::milliseconds(c.heldMilliseconds)) : 0;
    ASSERT_GE(holder, 0);
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    std::vector<std::pair<Screen, Clock::duration>> frames;
    const bool ended = endGame("Ann", 101.0f, [&](const Frame& frame) {
      frames.emplace_back(frame.screen, Clock::now() - started);
    });
    if (holder > 0) ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(ended);
    games += 1;
    const auto shown = std::find_if(frames.begin(), frames.end(), [&](const auto& frame) {
      return testing::rowTrimmed(frame.first, 24) == message;
    });
    EXPECT_EQ(shown != frames.end(), c.told);
    if (shown != frames.end()) {
      EXPECT_GE(shown->second, std::chrono::seconds(1));
      EXPECT_LT(shown->second, std::chrono::milliseconds(1500));
      // Black on the summary's grey, the rest of the row blank in the summary's blue.
      EXPECT_EQ(testing::rowColors(shown->first, 24), "0/7*52 1/7*28");
      EXPECT_EQ(testing::rowText(shown->first, 25), std::string(80, ' '));
      // Above it the summary as it stood, down to the last of the seven outcomes.
      EXPECT_EQ(testing::rowTrimmed(shown->first, 1), " End of the game - cash in your chips!");
      EXPECT_EQ(testing::rowTrimmed(shown->first, 14).substr(0, 38),
                " You lose - only dealer had blackjack ");
      EXPECT_EQ(testing::rowTrimmed(shown->first, 16), "");
      // Gone before the casino's standing is shown on row 16.
      const auto standing = std::find_if(shown, frames.end(), [](const auto& frame) {
        return testing::rowTrimmed(frame.first, 16).rfind(" Over the ", 0) == 0;
      });
      ASSERT_NE(standing, frames.end());
      EXPECT_EQ(testing::rowText(standing->first, 24), std::string(80, ' '));
      EXPECT_EQ(testing::rowColors(standing->first, 24), "1/7*80");
    }
    ScoreBoard board;
    loadScoreBoard(board);
    EXPECT_EQ(board.gamesPlayed, games);
  }
}

TEST_F(ScoreRaceTest, TheLockWaitsForTheOtherGameAndDiesWithIt) {
  const pid_t holder = startLockHolder();
  ASSERT_GT(holder, 0);
  const pid_t waiter = ::fork();
  ASSERT_GE(waiter, 0);
  if (waiter == 0) {
    ScoreFileLock lock;
    ::_exit(lock.held() ? 0 : 1);
  }
  ::usleep(100 * 1000);
  int status = 0;
  EXPECT_EQ(::waitpid(waiter, &status, WNOHANG), 0) << "the second lock did not wait";
  ::kill(holder, SIGKILL);
  ::waitpid(holder, &status, 0);
  ASSERT_EQ(::waitpid(waiter, &status, 0), waiter);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(ScoreRaceTest, TheLockRemovesOnlyThisUsersDrafts) {
  struct Case {
    std::string name;
    bool removed;
  };
  // The player's own files beside the score file stay, whatever they are called, unless they are
  // at the names of the player's drafts.
  const Case files[] = {
      {draftName("CARDVALE.HST", ::geteuid(), 0), true},
      {draftName("CARDVALE.HST", ::geteuid(), kDraftSlots - 1), true},
      {".CARDVALE.HST.cardvale-draft-a1B2c3", false},
      {".CARDVALE.HST.cardvale-draft-ZZZZZZ", false},
      {"CARDVALE.HST.backup", false},
      {"CARDVALE.HST.2003v1", false},
      {"CARDVALE.HST.a1B2c3", false},
      {".CARDVALE.HST.cardvale-draft-abc", false},
      {".CARDVALE.HST.cardvale-draft-abcdefg", false},
      {".CARDVALE.HST.cardvale-draft-ab-def", false},
      {draftName("CARDVALE.HST", ::geteuid(), 1).substr(1), false},
      {draftName("BOLD.KST", ::geteuid(), 0), false},
      {draftName("CARDVALE.HST", ::geteuid() + 1, 0), false},
  };
  for (const Case& c : files) writeFile(c.name, "draft\r\n");
  // At a draft's name, but not a plain file of this user's: a folder, a link, a file with a
  // second name.
  std::filesystem::create_directory(draftName("CARDVALE.HST", ::geteuid(), 2));
  std::filesystem::create_symlink("CARDVALE.HST.backup", draftName("CARDVALE.HST", ::geteuid(), 3));
  std::filesystem::create_hard_link("CARDVALE.HST.2003v1",
                                    draftName("CARDVALE.HST", ::geteuid(), 4));
  std::set<std::string> expected = listing();
  for (const Case& c : files) {
    if (c.removed) expected.erase(c.name);
  }
  if (::geteuid() == 0) {
    // Another user's file at the name is not this game's to remove.
    const std::string others = draftName("CARDVALE.HST", ::geteuid(), 5);
    writeFile(others, "draft\r\n");
    ASSERT_EQ(::chown(others.c_str(), 4321, 4321), 0);
    expected.insert(others);
  }
  ScoreFileLock lock;
  EXPECT_TRUE(lock.held());
  EXPECT_EQ(listing(), expected);
  EXPECT_EQ(readFile("CARDVALE.HST.backup"), "draft\r\n");
}

TEST_F(ScoreRaceTest, TheLockCleansUpBesideTheLinkedFile) {
  std::filesystem::create_directory("shared");
  std::filesystem::rename("CARDVALE.HST", "shared/SCORES");
  std::filesystem::create_symlink("shared/SCORES", "CARDVALE.HST");
  const std::string names[] = {"shared/" + draftName("SCORES", ::geteuid(), 0),
                               "shared/" + draftName("CARDVALE.HST", ::geteuid(), 0),
                               draftName("CARDVALE.HST", ::geteuid(), 0)};
  for (const std::string& name : names) writeFile(name, "draft\r\n");
  { ScoreFileLock lock; }
  EXPECT_FALSE(std::filesystem::exists(names[0]));
  EXPECT_TRUE(std::filesystem::exists(names[1]));
  EXPECT_TRUE(std::filesystem::exists(names[2]));
}

}  // namespace
}  // namespace cardvale
