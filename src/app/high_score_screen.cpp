/*
 * Draws the score table row by row, giving the place number, name and score their own colour and
 * column, and also says each row as one sentence when the console is narrating. It only reads the
 * board and does no sorting, so places appear in the order the entries already hold. Waiting for a
 * key is left to the caller.
 */
#include "app/high_score_screen.h"

#include <string>

#include "core/cp437_text.h"
#include "core/number_forms.h"
#include "core/run_error.h"
#include "ui/colors.h"
#include "ui/console.h"
#include "ui/number_printing.h"

namespace cardvale {

namespace {
constexpr Column kNameColumn{5}, kScoreColumn{45};
// Place 1 below the heading and a blank row; each place after it one row lower.
constexpr Row kFirstPlaceRow{3};
}  // namespace

// Only the foreground is set: the background stays the one the summary screen left.
void showHighScores(Console& console, const ScoreBoard& board) {
  markStep(Step::kHighScores);
  console.clearScreen();
  console.setColors(color::kBlue);
  console.printText(" High Scores - most profitable sessions");
  console.say(" High Scores - most profitable sessions");
  console.endLine();
  for (int k = 1; k <= static_cast<int>(kScorePlaces); ++k) {
    // Place 1 lands on row 3 and place 20 on row 22.
    const Row row = kFirstPlaceRow + (k - 1);
    // Places count from 1, so entry 0 is not shown.
    const ScoreEntry& place = board.entries[static_cast<std::size_t>(k)];
    markStep(Step::kHighScorePlace);
    console.setColors(color::kBlue);
    console.moveCursor(row, Column{1});
    printNumber(console, static_cast<float>(k));
    console.endLine();
    markStep(Step::kHighScoreName);
    console.setColors(color::kRed);
    console.moveCursor(row, kNameColumn);
    console.printText(place.name);
    console.endLine();
    markStep(Step::kHighScoreScore);
    console.setColors(color::kBlack);
    console.moveCursor(row, kScoreColumn);
    std::string score = formatUsing("£##,###.##"_cp437, place.score);
    console.printText(score);
    if (console.narrating()) {
      // Spaces that pad the score are dropped only after printing, so the screen column stays
      // aligned.
      std::erase(score, ' ');
      console.say(numberWords(static_cast<float>(k)) + ". " + place.name + ", " + score);
    }
    console.endLine();
    markStep(Step::kHighScoreShown);
  }
}

}  // namespace cardvale
