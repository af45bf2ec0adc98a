// The built game on a real pseudo-terminal, inside a tmux server of the test's own: what the
// screen shows, the cursor, idle CPU, resizing, and the terminal's modes after every way out.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "support/game_in_tmux.h"

namespace cardvale {
namespace {

namespace fs = std::filesystem;
using testing::eventually;
using testing::GameInTmux;
using testing::readFile;
using testing::run;

const std::string kShadeRow = [] {
  std::string row;
  for (int i = 0; i < 80; ++i) row += "░";
  return row;
}();

class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override { CARDVALE_SKIP_WITHOUT_TMUX(); }
};

// After the game has gone, the shell's terminal is as it was: same modes, main screen, cursor.
void expectTerminalRestored(GameInTmux& game) {
  ASSERT_TRUE(game.ended());
  EXPECT_FALSE(game.modesBefore().empty());
  EXPECT_EQ(game.modesAfter(), game.modesBefore());
  EXPECT_EQ(game.show("#{alternate_on}"), "0");
  EXPECT_EQ(game.show("#{cursor_flag}"), "1");
}

TEST_F(PtyTest, TitleScreenShowsGlyphsAndColoursAndIdles) {
  GameInTmux game(80, 25);
  ASSERT_TRUE(game.screenShows(" Press Enter to continue"));
  EXPECT_EQ(game.row(1), kShadeRow);
  EXPECT_EQ(game.row(9), kShadeRow);
  EXPECT_EQ(game.row(4), "                             Cardvale  v 1.08");
  // Black on light grey, the title in red.
  EXPECT_NE(game.row(1, true).find("\x1b[47m"), std::string::npos);
  EXPECT_NE(game.row(4, true).find("\x1b[31m"), std::string::npos);
  EXPECT_EQ(game.show("#{alternate_on}"), "1");
  // Line entry: the cursor is shown after the prompt (tmux counts from 0).
  EXPECT_EQ(game.show("#{cursor_flag} #{cursor_y} #{cursor_x}"), "1 22 24");

  pid_t pid = game.gamePid();
  ASSERT_GT(pid, 0);
  auto cpuTicks = [&] {
    std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i >= 14) ticks += std::atol(field.c_str());  // user and system time
    }
    return ticks;
  };
  long before = cpuTicks();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LE(cpuTicks() - before, 2) << "the game uses the processor while it waits for a key";
}

TEST_F(PtyTest, TypedKeysAreEchoedAsTheirGlyphs) {
  GameInTmux game(80, 25);
  ASSERT_TRUE(game.screenShows(" Press Enter to continue"));
  game.keys("Enter");
  ASSERT_TRUE(game.screenShows(" Enter your name:"));
  game.keys("-l 'Zoë £5'");
  EXPECT_TRUE(game.screenShows(" Enter your name:Zoë £5"));
  game.keys("BSpace BSpace");
  EXPECT_TRUE(eventually([&] {
    std::string s = game.screen();
    return s.find(" Enter your name:Zoë\n") != std::string::npos;
  }));
}

TEST_F(PtyTest, WholeGamePlaysToItsEndAndLeavesTheTerminalAsItWas) {
  GameInTmux game(80, 25);
  ASSERT_TRUE(game.answerOpeningQuestions("20", "25", "1"));
  // Stick on the first cards, whatever they are, and quit after the hand.
  bool stuck = false;
  ASSERT_TRUE(eventually([&] {
    std::string s = game.screen();
    if (!stuck && s.find("SPACE to stick") != std::string::npos) {
      game.keys("Space");
      stuck = true;
    }
    return s.find("Q to quit") != std::string::npos;
  }));
  EXPECT_NE(game.screen().find("╔════════╗"), std::string::npos);
  game.keys("q");
  ASSERT_TRUE(game.answerClosingScreens());
  expectTerminalRestored(game);
  EXPECT_EQ(game.status(), "0\n");
}

TEST_F(PtyTest, FatalSignalsLeaveTheTerminalAsItWas) {
  struct Case {
    const char* what;
    int signalNumber;
    bool typed;  // Ctrl-C typed on the terminal rather than sent with kill
  };
  const Case cases[] = {
      {"Ctrl-C", SIGINT, true},
      {"SIGTERM", SIGTERM, false},
      {"SIGHUP", SIGHUP, false},
      {"SIGQUIT", SIGQUIT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameInTmux game(80, 25);
    ASSERT_TRUE(game.screenShows(" Press Enter to continue"));
    if (c.typed) {
      game.keys("C-c");
    } else {
      kill(game.gamePid(), c.signalNumber);
    }
    expectTerminalRestored(game);
    EXPECT_EQ(game.status(), std::to_string(128 + c.signalNumber) + "\n");
  }
}

TEST_F(PtyTest, SmallWindowAsksForMoreRoomAndTwentyFourRowsShowTheGame) {
  GameInTmux game(80, 25);
  ASSERT_TRUE(game.screenShows(" Press Enter to continue"));
  game.tmux("resize-window -x 60 -y 20");
  ASSERT_TRUE(game.screenShows("at least 80 columns by 24 rows"));
  EXPECT_EQ(game.screen().find("Cardvale  v 1.08"), std::string::npos);
  game.tmux("resize-window -x 80 -y 24");
  ASSERT_TRUE(game.screenShows("Cardvale  v 1.08"));
  EXPECT_EQ(game.row(1), kShadeRow);
  EXPECT_EQ(game.row(23), " Press Enter to continue");
  EXPECT_EQ(game.screen().find("at least 80"), std::string::npos);
  // The game goes on where it was.
  game.keys("Enter");
  EXPECT_TRUE(game.screenShows(" Enter your name:"));
}

// Started in a window too small for it, the game asks for a larger one at once, with the
// window's size, asks again at each new size, drops the keys typed blind, and starts when it fits.
TEST_F(PtyTest, StartedTooSmallItAsksAtOnceAndStartsWhenItFits) {
  struct Case {
    int columns;
    int rows;
  };
  const Case cases[] = {{80, 23}, {79, 25}, {60, 20}};
  for (const Case& size : cases) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    GameInTmux game(size.columns, size.rows);
    const std::string asked =
        "This one has " + std::to_string(size.columns) + " by " + std::to_string(size.rows) + ".";
    ASSERT_TRUE(game.screenShows(asked, 5)) << game.screen();
    EXPECT_EQ(game.row(1), "Cardvale needs a window of at least 80 columns by 24 rows.");
    game.tmux("resize-window -x 70 -y 22");
    ASSERT_TRUE(game.screenShows("This one has 70 by 22.", 5)) << game.screen();
    game.keys("Enter");  // typed blind, and dropped
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    game.tmux("resize-window -x 80 -y 25");
    ASSERT_TRUE(game.screenShows("Cardvale  v 1.08")) << game.screen();
    EXPECT_EQ(game.screen().find("at least 80"), std::string::npos);
    EXPECT_EQ(game.row(1), kShadeRow);
    ASSERT_TRUE(game.screenShows(" Press Enter to continue"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(game.screen().find(" Enter your name:"), std::string::npos);
  }
}

TEST_F(PtyTest, CtrlZGivesTheTerminalBackAndResumingRepaints) {
  GameInTmux game(80, 25, true);
  ASSERT_TRUE(game.screenShows(" Press Enter to continue"));
  game.keys("C-z");
  ASSERT_TRUE(game.written("stopped"));
  EXPECT_EQ(readFile(game.dir() / "stopped"), game.modesBefore());
  EXPECT_EQ(game.show("#{alternate_on} #{cursor_flag}"), "0 1");
  EXPECT_TRUE(game.screenShows("Stopped"));
  game.keys("Enter");  // the script's fg
  ASSERT_TRUE(eventually([&] { return game.show("#{alternate_on}") == "1"; }));
  ASSERT_TRUE(game.screenShows(" Press Enter to continue"));
  EXPECT_EQ(game.row(1), kShadeRow);
  EXPECT_EQ(game.row(4), "                             Cardvale  v 1.08");
  EXPECT_EQ(game.show("#{cursor_flag} #{cursor_y} #{cursor_x}"), "1 22 24");
  game.keys("C-c");
  expectTerminalRestored(game);
  EXPECT_EQ(game.status(), std::to_string(128 + SIGINT) + "\n");
}

TEST_F(PtyTest, TerminalGoneEndsTheGameAtOnce) {
  // With hang-ups ignored the game learns of the lost terminal from its keyboard input.
  GameInTmux game(80, 25, false, "trap '' HUP\n");
  ASSERT_TRUE(game.screenShows(" Press Enter to continue"));
  pid_t pid = game.gamePid();
  game.tmux("kill-pane");
  ASSERT_TRUE(game.written("status"));
  // A plain non-zero status: the game ended by itself, not by a signal.
  int status = std::atoi(game.status().c_str());
  EXPECT_GT(status, 0);
  EXPECT_LT(status, 128);
  EXPECT_FALSE(fs::exists(fs::path("/proc") / std::to_string(pid)));
}

// Needs no tmux.
TEST(NoTerminal, TheGameSaysSoInOneLine) {
  std::string out = run("'" CARDVALE_BINARY "' </dev/null 2>&1 >/dev/null; echo status=$?");
  EXPECT_NE(out.find("not a terminal\n"), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
  EXPECT_EQ(out.find("status=0"), std::string::npos) << out;
}

}  // namespace
}  // namespace cardvale

namespace cardvale {
namespace {

// Where a terminal's screen reader looks: at the player's turn and between hands, the hidden
// cursor stands on the question's row, just after its text (tmux counts from 0).
TEST_F(PtyTest, TheCursorWaitsAtTheQuestionBeingAnswered) {
  GameInTmux game(80, 25);
  ASSERT_TRUE(game.answerOpeningQuestions("100", "5", "1"));
  ASSERT_TRUE(game.screenShows("SPACE to stick"));
  const std::string turn = game.row(9).find("D to double down") != std::string::npos
                               ? "0 8 55"   // the full prompt, 55 characters
                               : "0 8 37";  // the short one, 37 and its blanks
  EXPECT_TRUE(
      eventually([&] { return game.show("#{cursor_flag} #{cursor_y} #{cursor_x}") == turn; }, 5))
      << game.show("#{cursor_flag} #{cursor_y} #{cursor_x}");
  game.keys("Space");
  ASSERT_TRUE(game.screenShows("Q to quit"));
  EXPECT_TRUE(eventually(
      [&] { return game.show("#{cursor_flag} #{cursor_y} #{cursor_x}") == "0 10 70"; }, 5))
      << game.show("#{cursor_flag} #{cursor_y} #{cursor_x}");
  game.keys("q");
  ASSERT_TRUE(game.screenShows("cash in your chips!"));
  ASSERT_TRUE(game.answerClosingScreens());
}

}  // namespace
}  // namespace cardvale
