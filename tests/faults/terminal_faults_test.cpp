// The built game on a real pseudo-terminal under faults: signals and a closed terminal at the
// title screen, mid-hand and during the shuffle's pause; Ctrl-Z and a resize to 40x10 mid-hand;
// bursts of random bytes. Afterwards the terminal's modes are those from before the game, the
// game has ended or goes on and repaints, and the score file is whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "core/run_error.h"
#include "records/score_file.h"
#include "support/game_in_tmux.h"
#include "support/shipped_score_file.h"

namespace cardvale {
namespace {

using testing::eventually;
using testing::GameInTmux;
using testing::readFile;

enum class Stage { Title, MidHand, Pause };

const std::string kShippedScores = testing::shippedScoreText();

class TerminalFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override { CARDVALE_SKIP_WITHOUT_TMUX(); }
};

// Brings the game to the stage: the title's prompt, the player's turn of the first hand, or the
// shuffle's pause before it.
void reach(GameInTmux& game, Stage stage) {
  ASSERT_TRUE(game.screenShows(" Press Enter to continue"));
  if (stage == Stage::Title) return;
  game.keys("Enter");
  ASSERT_TRUE(game.screenShows(" Enter your name:"));
  game.keys("Ann Enter 100 Enter 5 Enter 1 Enter");
  if (stage == Stage::Pause) {
    ASSERT_TRUE(game.screenShows("shuffling his four packs", 5));
    return;
  }
  ASSERT_TRUE(game.screenShows("SPACE to stick"));
}

// The game has gone and left the terminal as it found it; the score file is as shipped.
void expectRestoredAndWhole(GameInTmux& game) {
  ASSERT_TRUE(game.ended());
  EXPECT_FALSE(game.modesBefore().empty());
  EXPECT_EQ(game.modesAfter(), game.modesBefore());
  EXPECT_EQ(game.show("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_EQ(readFile(game.dir() / "CARDVALE.HST"), kShippedScores);
}

TEST_F(TerminalFaultsTest, SignalsAndAClosedTerminalEndTheGameCleanly) {
  struct Case {
    const char* what;
    int signalNumber;  // 0: the terminal is closed
  };
  const Case cases[] = {
      {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"terminal closed", 0}};
  const Stage stages[] = {Stage::Title, Stage::MidHand, Stage::Pause};
  for (const Stage stage : stages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at stage " + std::to_string(static_cast<int>(stage)));
      // With hang-ups ignored the script outlives the closed pane and the game learns of it
      // from its keyboard input.
      GameInTmux game(80, 25, false, c.signalNumber == 0 ? "trap '' HUP\n" : "");
      reach(game, stage);
      const pid_t pid = game.gamePid();
      ASSERT_GT(pid, 0);
      if (c.signalNumber == 0) {
        game.tmux("kill-pane");
        ASSERT_TRUE(game.written("status"));
        EXPECT_TRUE(
            eventually([&] { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }));
        EXPECT_EQ(readFile(game.dir() / "CARDVALE.HST"), kShippedScores);
        continue;
      }
      ::kill(pid, c.signalNumber);
      expectRestoredAndWhole(game);
      EXPECT_EQ(game.status(), std::to_string(128 + c.signalNumber) + "\n");
    }
  }
}

TEST_F(TerminalFaultsTest, StoppedAndResizedMidHandItRepaints) {
  GameInTmux game(80, 25, true);
  reach(game, Stage::MidHand);
  const std::string table = game.screen();
  game.keys("C-z");
  ASSERT_TRUE(game.written("stopped"));
  EXPECT_EQ(readFile(game.dir() / "stopped"), game.modesBefore());
  game.keys("Enter");  // the script's fg
  ASSERT_TRUE(eventually([&] { return game.screen() == table; }));

  game.tmux("resize-window -x 40 -y 10");
  ASSERT_TRUE(game.screenShows("This one has 40 by 10."));
  // The game waits meanwhile: a key typed blind is not played.
  game.keys("c");
  ::usleep(300000);
  game.tmux("resize-window -x 80 -y 25");
  ASSERT_TRUE(eventually([&] { return game.screen() == table; }));
  // The hand goes on from where it was.
  game.keys("Space");
  ASSERT_TRUE(game.screenShows("Q to quit"));
  ::kill(game.gamePid(), SIGTERM);
  expectRestoredAndWhole(game);
}

// Random bytes as hex arguments of tmux send-keys, without the three that the terminal turns
// into signals (Ctrl-C, Ctrl-\ and Ctrl-Z), which the tests above cover.
std::string randomBytes(std::mt19937& random, int count) {
  std::string hex;
  std::uniform_int_distribution<int> byte(0, 255);
  char text[4];
  for (int i = 0; i < count;) {
    const int b = byte(random);
    if (b == 0x03 || b == 0x1c || b == 0x1a) continue;
    std::snprintf(text, sizeof text, " %02x", b);
    hex += text;
    ++i;
  }
  return hex;
}

TEST_F(TerminalFaultsTest, TenThousandRandomBytesBreakNothing) {
  std::mt19937 random(20031221);
  for (const Stage stage : {Stage::Title, Stage::MidHand}) {
    SCOPED_TRACE(static_cast<int>(stage));
    GameInTmux game(80, 25);
    reach(game, stage);
    const pid_t pid = game.gamePid();
    for (int burst = 0; burst < 10; ++burst) game.keys("-H" + randomBytes(random, 1000));
    // The game plays on the bytes as keys: it may still wait, or have ended by itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const bool running = std::filesystem::exists("/proc/" + std::to_string(pid));
    if (running) ::kill(pid, SIGTERM);
    ASSERT_TRUE(game.ended());
    EXPECT_EQ(game.modesAfter(), game.modesBefore());
    EXPECT_EQ(game.show("#{alternate_on} #{cursor_flag}"), "0 1");
    const std::string status = game.status();
    EXPECT_TRUE(status == "0\n" || status == "1\n" || status == "143\n") << status;
    // Whatever the keys did, the score file is one the next game can read.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(game.dir());
    ScoreBoard board;
    EXPECT_NO_THROW(loadScoreBoard(board));
    std::filesystem::current_path(here);
  }
}

}  // namespace
}  // namespace cardvale
