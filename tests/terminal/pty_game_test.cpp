// Whole games of the built program on a real pseudo-terminal: the card table as the terminal
// shows it, the score file a finished game leaves, and a long automatic game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/game_in_tmux.h"
#include "support/golden_rows.h"
#include "support/terminal_capture.h"

namespace cardvale {
namespace {

using testing::expectRows;
using testing::GameInTmux;
using testing::readFile;

// The number that follows the text on the screen, e.g. the chips after "walk away with £".
float numberAfter(const std::string& screen, const std::string& text) {
  std::size_t at = screen.find(text);
  if (at == std::string::npos) return -1e9f;
  return std::strtof(screen.c_str() + at + text.size(), nullptr);
}

// The pane's screen in the console's grid, for its golden rows.
Screen shown(GameInTmux& game) {
  return testing::screenFromCapture(game.tmux("capture-pane -p -e -N"));
}

class PtyGameTest : public ::testing::Test {
 protected:
  void SetUp() override { CARDVALE_SKIP_WITHOUT_TMUX(); }
};

TEST_F(PtyGameTest, AHandOnTheTableThenTheScoreFileTheGameLeaves) {
  GameInTmux game(80, 25);
  ASSERT_TRUE(game.answerOpeningQuestions("100", "5", "1"));
  ASSERT_TRUE(game.screenShows("SPACE to stick"));
  // One dealer's card at the top and two of the player's at the bottom, boxed in their frames.
  expectRows(shown(game), {
                              {1, "╔════════╗"},
                              {6, "╚════════╝"},
                              {7, "·Dealer - hand number 1"},
                              {9, "·Press C for a card, D to double down or SPACE to stick"},
                              {15, "·Bob - Chips £ 100  - Stake £ 5"},
                              {16, "╔════════╗╔════════╗"},
                              {21, "╚════════╝╚════════╝"},
                          });
  EXPECT_EQ(game.row(2).rfind("║ ", 0), 0u);
  // Black on light grey for the frame; after it, bright white on green as for the heading.
  EXPECT_EQ(game.row(1, true).rfind("\x1b[30m\x1b[47m╔", 0), 0u) << game.row(1, true);
  EXPECT_NE(game.row(1, true).find("╗\x1b[97m\x1b[42m"), std::string::npos) << game.row(1, true);

  game.keys("Space");
  ASSERT_TRUE(game.screenShows("Q to quit"));
  expectRows(shown(game),
             {{11, "·Press S to change stake, Q to quit or any other key for another hand."}});
  std::string row9 = game.row(9);
  EXPECT_TRUE(row9 == " B L A C K J A C K !!! - You win!" || row9 == " You lose - you're bust!" ||
              row9 == " You win!!!" || row9 == " You lose." || row9 == " Hand tied.")
      << row9;
  game.keys("q");
  ASSERT_TRUE(game.screenShows("cash in your chips!"));
  float chips = numberAfter(game.screen(), "walk away with £");

  ASSERT_TRUE(game.answerClosingScreens());
  EXPECT_EQ(game.status(), "0\n");
  // One game recorded: 42 lines, the games played and the players' net total first.
  std::string file = readFile(game.dir() / "CARDVALE.HST");
  std::istringstream lines(file);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    EXPECT_TRUE(!line.empty() && line.back() == '\r') << "line " << count + 1;
    if (count == 0) {
      EXPECT_EQ(line, " 1 \r");
    } else if (count == 1) {
      EXPECT_EQ(std::strtof(line.c_str(), nullptr), chips - 100) << line;
    }
    ++count;
  }
  EXPECT_EQ(count, 42);
  // A profit enters the table at the top, a loss leaves the shipped table's zeros alone.
  EXPECT_EQ(file.find("Bob (") != std::string::npos, chips > 100);
}

TEST_F(PtyGameTest, AnAutomaticGameOfThousandsOfHandsEndsOnItsSummary) {
  GameInTmux game(80, 25);
  ASSERT_TRUE(game.answerOpeningQuestions("1000", "5", "2"));
  ASSERT_TRUE(game.answerStrategy("3000", "100000", "17", "PTY"));
  ASSERT_TRUE(game.screenShows("cash in your chips!", 60));

  std::string screen = game.screen();
  float hands = numberAfter(screen, "In this game there were");
  float chips = numberAfter(screen, "walk away with £");
  EXPECT_TRUE(hands == 3000 || chips < 5) << hands << " hands, " << chips << " chips";
  const char* const outcomes[] = {"You win - blackjack!",
                                  "You win - dealer not bust",
                                  "You win - dealer bust",
                                  "Hands tied",
                                  "You lose - you're bust",
                                  "You lose - you're not bust",
                                  "You lose - only dealer had blackjack"};
  float counted = 0;
  for (const char* outcome : outcomes) {
    std::size_t at = screen.find(outcome);
    ASSERT_NE(at, std::string::npos) << outcome;
    // The count stands in columns 40 to 44, with a thousands comma.
    std::string count = screen.substr(screen.rfind('\n', at) + 40, 5);
    count.erase(std::remove(count.begin(), count.end(), ','), count.end());
    counted += std::strtof(count.c_str(), nullptr);
  }
  EXPECT_EQ(counted, hands);
  ASSERT_TRUE(game.answerClosingScreens());
  EXPECT_EQ(game.status(), "0\n");
  // The game enters the table only with a profit.
  std::string file = readFile(game.dir() / "CARDVALE.HST");
  EXPECT_EQ(file.find("Bob [Auto PTY.KST] (") != std::string::npos, chips > 1000);
  EXPECT_EQ(file.substr(0, 5), " 1 \r\n");
}

// A strategy named with an accent: saved under its UTF-8 name, as ls shows it, and loaded again
// in the next game by the same name typed the same way.
TEST_F(PtyGameTest, AStrategyNamedWithAnAccentIsSavedInUtf8AndLoadsAgain) {
  const std::filesystem::path name = "STRAT\xc3\xa9GIE.KST";  // STRATéGIE.KST
  std::string saved;
  {
    GameInTmux game(80, 25);
    ASSERT_TRUE(game.answerOpeningQuestions("100", "5", "2"));
    ASSERT_TRUE(game.answerStrategy("1", "100000", "16", "-l 'stratégie'"));
    ASSERT_TRUE(game.screenShows("cash in your chips!", 30));
    EXPECT_EQ(testing::run("ls '" + game.dir().string() + "' | grep KST"), "STRATéGIE.KST\n");
    saved = readFile(game.dir() / name);
  }
  ASSERT_EQ(saved.substr(0, 8), "Cardvale");
  GameInTmux game(80, 25);
  std::ofstream(game.dir() / name, std::ios::binary) << saved;
  ASSERT_TRUE(game.answerOpeningQuestions("100", "5", "2"));
  ASSERT_TRUE(game.screenShows("Yes (Y) or No (N) ?"));
  game.keys("y Enter");
  ASSERT_TRUE(game.screenShows("Enter filename for strategy to load:"));
  game.keys("-l 'stratégie'");
  game.keys("Enter");
  EXPECT_TRUE(game.screenShows("strategy file created by Bob on")) << game.screen();
  EXPECT_TRUE(game.screenShows("loaded in.")) << game.screen();
}

}  // namespace
}  // namespace cardvale
