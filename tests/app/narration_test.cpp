// The game's narration: the events of a whole game in words, as the plain stream and the page
// take them, from the headless console with a shoe in order; and the cursor at each question.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437_glyphs.h"
#include "platform/headless_platform.h"
#include "support/headless_game.h"
#include "support/sequence_random.h"

namespace cardvale {
namespace {

class NarrationTest : public HeadlessGameTest {
 protected:
  // Every exchange of the shuffle swaps position 1 with itself, so the shoe stays in pack, suit,
  // rank order: the dealer's first card is the ace of hearts, the player's the two and three.
  NarrationTest() : HeadlessGameTest(std::make_unique<SequenceRandom>(std::vector<float>{0.0f})) {}

  HeadlessPlatform narrated{true};
  Console narratedConsole{narrated};
  Game narratedGame{narratedConsole, random};

  void answerOpeningQuestions() {
    narrated.typeLine("");  // after the rules
    narrated.typeLine("Ann");
    narrated.typeLine("100");
    narrated.typeLine("5");
    narrated.typeLine("1");
  }
  int playNarrated() {
    int status = -1;
    testing::runsToEnd([&] { status = exitCode(runGame(narratedGame)); });
    return status;
  }
  // The narration's lines, in UTF-8.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(cp437Words(narrated.narration()));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // The lines from the first that is `from` up to, not including, the next that starts with `to`.
  std::vector<std::string> linesBetween(const std::string& from, const std::string& to) const {
    const std::vector<std::string> all = lines();
    auto begin = std::find(all.begin(), all.end(), from);
    auto end = std::find_if(begin, all.end(), [&](const std::string& line) {
      return &line != &*begin && line.rfind(to, 0) == 0;
    });
    return {begin, end};
  }
};

TEST_F(NarrationTest, AHandIsSaidFromTheDealToTheChipsAfterIt) {
  shipScoreFile();
  answerOpeningQuestions();
  // A card, then stick on Two, Three, Four (9); the dealer draws Five, Six and Seven.
  narrated.typeKeys("c ");
  playNarrated();
  const std::vector<std::string> expected = {
      "Hand 1.",
      "The dealer gets the Ace of hearts.",
      "You get the Two of hearts.",
      "You get the Three of hearts.",
      "You hold Two of hearts and Three of hearts: 5.",
      "The dealer shows the Ace of hearts.",
      "Press C for a card, D to double down or SPACE to stick [press C, D or Space]",
      "You get the Four of hearts.",
      "You hold Two of hearts, Three of hearts and Four of hearts: 9.",
      "The dealer shows the Ace of hearts.",
      "Press C for a card or SPACE to stick [press C or Space]",
      "The dealer draws a card face down.",
      "The dealer's card is the Five of hearts.",
      "The dealer draws a card face down.",
      "The dealer's card is the Six of hearts.",
      "The dealer draws a card face down.",
      "The dealer's card is the Seven of hearts.",
      "The dealer holds Ace of hearts, Five of hearts, Six of hearts and Seven of hearts: 19.",
      "You lose.",
      "Chips £95, stake £5.",
      "Press S to change stake, Q to quit or any other key for another hand. [press S, Q or any "
      "other key]",
  };
  EXPECT_EQ(linesBetween("Hand 1.", "Hand 2."), expected);
}

// Each refused answer is followed by the rule it broke, and the question is asked again.
TEST_F(NarrationTest, ARefusedAnswerSaysTheRuleItBroke) {
  struct Case {
    std::vector<const char*> answers;  // after the rules, up to and including the refused one
    const char* refused;
    const char* askedAgain;
  };
  const Case cases[] = {
      {{""}, "Refused: the answer must be a name that is not blank.", "Enter your name:"},
      {{"Ann", "19"},
       "Refused: the answer must be an amount from £20 to £1,000.",
       "How much money"},
      {{"Ann", "1000.5"},
       "Refused: the answer must be an amount from £20 to £1,000.",
       "How much money"},
      {{"Ann", "100", "7"},
       "Refused: the answer must be a multiple of £5 from £5 to £25.",
       "How much do you want to stake"},
      {{"Ann", "100", "30"},
       "Refused: the answer must be a multiple of £5 from £5 to £25.",
       "How much do you want to stake"},
      {{"Ann", "100", "5", "3"}, "Refused: the answer must be 1 or 2.", "Do you want to play"},
      {{"Ann", "100", "5", "2", "maybe"},
       "Refused: the answer must be Y or N.",
       "Yes (Y) or No (N)"},
  };
  for (const Case& c : cases) {
    HeadlessPlatform casePlatform(true);
    Console caseConsole(casePlatform);
    SequenceRandom caseRandom({0.0f});
    Game caseGame(caseConsole, caseRandom);
    casePlatform.typeLine("");
    for (const char* answer : c.answers) casePlatform.typeLine(answer);
    testing::runsToEnd([&] { runGame(caseGame); });
    std::vector<std::string> said;
    std::istringstream in(cp437Words(casePlatform.narration()));
    for (std::string line; std::getline(in, line);) said.push_back(line);
    // The refused answer echoed, the rule, and the same question again, last.
    ASSERT_GE(said.size(), 3u) << c.refused;
    EXPECT_EQ(said[said.size() - 3], c.answers.back()) << c.refused;
    EXPECT_EQ(said[said.size() - 2], c.refused);
    EXPECT_EQ(said.back().rfind(c.askedAgain, 0), 0u) << said.back();
  }
}

// Keys typed ahead, during the dealer's pauses, skip the waits between hands: every hand's result
// and the chips after it are still said, and every question.
TEST_F(NarrationTest, EveryResultIsSaidWithKeysTypedDuringThePauses) {
  shipScoreFile();
  answerOpeningQuestions();
  narrated.typeKeys("  x x x q");
  narrated.typeLine("");
  playNarrated();
  const std::vector<std::string> said = lines();
  const std::string results[] = {"B L A C K J A C K !!! - You win!", "You lose - you're bust!",
                                 "You win!!!", "You lose.", "Hand tied."};
  int hands = 0;
  for (std::size_t i = 0; i < said.size(); ++i) {
    if (said[i].rfind("Hand ", 0) != 0) continue;
    ++hands;
    EXPECT_EQ(said[i], "Hand " + std::to_string(hands) + ".");
    auto result = std::find_first_of(said.begin() + static_cast<long>(i), said.end(),
                                     std::begin(results), std::end(results));
    ASSERT_NE(result, said.end()) << "hand " << hands;
    ASSERT_NE(result + 1, said.end());
    EXPECT_EQ(result[1].rfind("Chips £", 0), 0u) << result[1];
    EXPECT_EQ(result[2].rfind("Press S to change stake", 0), 0u) << result[2];
  }
  EXPECT_EQ(hands, 4);
  EXPECT_NE(std::find(said.begin(), said.end(), "End of the game - cash in your chips!"),
            said.end());
}

TEST_F(NarrationTest, TheErrorScreenSaysWhatItsCodeMeansAndWhatToDo) {
  // No score file: the end of the game fails at its load.
  answerOpeningQuestions();
  narrated.typeKeys(" q");
  playNarrated();
  const std::vector<std::string> said = linesBetween("*** ERROR ***", "Press Enter to finish");
  const std::vector<std::string> expected = {
      "*** ERROR ***",
      "Error 53 at step 5100: A file to be read is not there.",
      "Copy the score-file template into the game's folder, or check the strategy file's name.",
      "Be sure to copy all files from the ZIP to the same folder before playing.",
  };
  EXPECT_EQ(said, expected);
  EXPECT_EQ(lines().back(), "Press Enter to finish [press Enter]");
}

// At a wait for a key the hidden cursor stands just after the question's text (its trailing
// blanks not counted), where a terminal's screen reader looks; the grid is as before.
TEST_F(NarrationTest, TheCursorWaitsAtTheQuestion) {
  struct Case {
    const char* keys;
    int row, column;
  };
  const Case cases[] = {
      {"", 9, 56},     // " Press C for a card, D to double down or SPACE to stick"
      {"c", 9, 38},    // " Press C for a card or SPACE to stick", then 26 blanks
      {"c ", 11, 71},  // " Press S to change stake, Q to quit or any other key for another hand."
  };
  for (const Case& c : cases) {
    HeadlessPlatform casePlatform;
    Console caseConsole(casePlatform);
    SequenceRandom caseRandom({0.0f});
    Game caseGame(caseConsole, caseRandom);
    casePlatform.typeLine("");
    for (const char* answer : {"Ann", "100", "5", "1"}) casePlatform.typeLine(answer);
    casePlatform.typeKeys(c.keys);
    std::optional<Frame> last;
    casePlatform.onShow([&](const Frame& frame) { last.emplace(frame); });
    EXPECT_FALSE(testing::runsToEnd([&] { runGame(caseGame); }));
    ASSERT_TRUE(last.has_value());
    EXPECT_FALSE(last->cursorVisible) << c.keys;
    EXPECT_TRUE(last->cursorParked) << c.keys;
    EXPECT_EQ(last->cursorRow, c.row) << c.keys;
    EXPECT_EQ(last->cursorColumn, c.column) << c.keys;
    // The console's own cursor, which the game draws from, has not moved for it.
    EXPECT_EQ(caseConsole.cursorRow().value, c.row + 1) << c.keys;
    EXPECT_EQ(caseConsole.cursorColumn().value, 1) << c.keys;
  }
}

}  // namespace
}  // namespace cardvale
