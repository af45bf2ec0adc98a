// The built game in tmux under the terminal types people use, at 80x25 and 80x24, in UTF-8 and
// in the C locale: every cell the terminal shows, character and colours, against the headless
// console's screen after the same keys. Only screens that do not depend on the shoe are
// compared, and the shade rows of the banner, whose colours are random, by character only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "platform/headless_platform.h"
#include "support/game_in_tmux.h"
#include "support/script_end.h"
#include "support/sequence_random.h"
#include "support/terminal_capture.h"

namespace cardvale {
namespace {

using testing::GameInTmux;
using testing::screenDifferences;
using testing::screenFromCapture;

// The headless twin: a fresh game given every line typed so far, played until they run out.
class HeadlessGame {
 public:
  void type(const std::string& line) { lines_.push_back(line); }
  const Console& play() {
    platform_ = std::make_unique<HeadlessPlatform>();
    console_ = std::make_unique<Console>(*platform_);
    for (const std::string& line : lines_) platform_->typeLine(line);
    SequenceRandom random{{0.25f, 0.75f}};
    Game game{*console_, random};
    testing::runsToEnd([&] {
      startUp(game);
      askOpeningQuestions(game);
    });
    return *console_;
  }

 private:
  std::vector<std::string> lines_;
  std::unique_ptr<HeadlessPlatform> platform_;
  std::unique_ptr<Console> console_;
};

// The rows of the banner's shade, whose colours come from the generator.
std::vector<int> shadeRows(const Screen& screen) {
  std::vector<int> rows;
  for (int row = 1; row <= kRows; ++row) {
    bool shade = true;
    for (int column = 1; column <= kColumns; ++column) {
      shade = shade && screen.at(row, column).character == 0xB0;
    }
    if (shade) rows.push_back(row);
  }
  return rows;
}

// The capture reader: colours carry on from row to row, bright and palette forms map back to PC
// colours, the terminal's defaults are told apart, and glyphs go back to code page 437.
TEST(TerminalCapture, ColoursAndGlyphsOfEachCell) {
  Screen shown = screenFromCapture(
      "\x1b[31;47m\xe2\x99\xa5"
      "A\n\x1b[94mB\x1b[38;5;2;100m\xc2\xa3\x1b[0mC\x1b[39;44m\xe2\x82\xac\n");
  struct Expected {
    int row, column;
    ScreenCell cell;
  };
  const Expected cells[] = {
      {1, 1, {3, 4, 7}},
      {1, 2, {'A', 4, 7}},
      {2, 1, {'B', 9, 7}},
      {2, 2, {0x9C, 2, 8}},
      {2, 3, {'C', testing::kNoPcColor, testing::kNoPcColor}},
      {2, 4, {testing::kNoCp437, testing::kNoPcColor, 1}},
      {3, 1, {' ', testing::kNoPcColor, testing::kNoPcColor}},
  };
  for (const Expected& e : cells) {
    EXPECT_EQ(shown.at(e.row, e.column), e.cell) << e.row << "," << e.column;
  }
}

struct Case {
  const char* term;
  int rows;
  const char* locale;  // the locale the game runs in
};

class TerminalTypesTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { CARDVALE_SKIP_WITHOUT_TMUX(); }

  // Types the line into both games once the terminal shows the prompt.
  void answer(const std::string& prompt, const std::string& line) {
    ASSERT_TRUE(game.screenShows(prompt)) << game.screen();
    headless.type(line);
    game.keys("'" + line + "' Enter");
  }

  // The terminal comes to show the headless console's screen, cell for cell, with its cursor.
  void expectSameScreen(const std::string& prompt) {
    ASSERT_TRUE(game.screenShows(prompt)) << game.screen();
    const Console& console = headless.play();
    const Screen& expected = console.screen();
    std::vector<int> masked = shadeRows(expected);
    const int rows = GetParam().rows;
    std::string differences;
    bool same = testing::eventually(
        [&] {
          differences = screenDifferences(
              expected, screenFromCapture(game.tmux("capture-pane -p -e -N")), rows, masked);
          return differences.empty();
        },
        5);
    EXPECT_TRUE(same) << differences;
    EXPECT_EQ(game.show("#{cursor_flag} #{cursor_x} #{cursor_y}"),
              "1 " + std::to_string(console.cursorColumn().value - 1) + " " +
                  std::to_string(std::min(console.cursorRow().value, rows) - 1));
  }

  GameInTmux game{80, GetParam().rows, false,
                  std::string("export TERM=") + GetParam().term + " " + GetParam().locale + "\n"};
  HeadlessGame headless;
};

TEST_P(TerminalTypesTest, OpeningScreens) {
  // The title banner and the rules.
  expectSameScreen(" Press Enter to continue");
  answer(" Press Enter to continue", "");
  // The opening questions, with a stake that is refused and explained.
  answer(" Enter your name:", "Ann");
  answer("(£20-£1,000) £", "100");
  answer("(£5-£25) £", "7");
  answer("(£5, £10 etc)", "10");
  expectSameScreen("test an automatic strategy (2)?");
  // The strategy dialog, in blue and black on grey.
  answer("test an automatic strategy (2)?", "2");
  answer("Yes (Y) or No (N) ?", "n");
  expectSameScreen("how many hands do you want to play at most?");
}

const Case kCases[] = {
    {"tmux-256color", 25, "LANG=C.UTF-8"}, {"tmux-256color", 24, "LC_ALL=C"},
    {"screen", 25, "LC_ALL=C LANG=C"},     {"screen", 24, "LANG=C.UTF-8"},
    {"xterm-256color", 25, "LANG=C"},      {"xterm-256color", 24, "LANG=C.UTF-8"},
};

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalTypesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& caseInfo) {
                           std::string name = std::string(caseInfo.param.term) + "_" +
                                              std::to_string(caseInfo.param.rows) + "rows";
                           for (char& c : name) c = std::isalnum(c) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace cardvale
