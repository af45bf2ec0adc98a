/*
 * Draws the score table from the board: a title, then for ranks 1 to 20 the rank, the name and the
 * score, each placed at its own column.
 */
#include "records/high_score_screen.h"

#include "core/number_forms.h"
#include "core/run_error.h"
#include "ui/console.h"
#include "ui/number_printing.h"

namespace cardvale {

namespace {
constexpr int kBlack = 0, kBlue = 1, kRed = 4;
constexpr int kNameColumn = 5, kScoreColumn = 45;
}  // namespace

// Only the foreground is set: the background stays the one the summary screen left.
void showHighScores(Console& console, const ScoreBoard& board) {
  markStep(5070);
  console.clearScreen();
  console.setColors(kBlue);
  console.printText(" High Scores - most profitable sessions");
  console.endLine();
  for (int k = 1; k <= 20; ++k) {
    // Rank 1 goes on row 3 and rank 20 on row 22, below the title.
    const int row = k + 2;
    markStep(5075);
    console.setColors(kBlue);
    console.moveCursor(row, 1);
    printNumber(console, static_cast<float>(k));
    console.endLine();
    markStep(5080);
    console.setColors(kRed);
    console.moveCursor(row, kNameColumn);
    // Entries are counted from 1 like the ranks, so entries[0] is not shown.
    console.printText(board.entries[k].name);
    console.endLine();
    markStep(5085);
    console.setColors(kBlack);
    console.moveCursor(row, kScoreColumn);
    console.printText(formatUsing("\x9c##,###.##", board.entries[k].score));
    console.endLine();
    markStep(5090);
  }
}

}  // namespace cardvale
