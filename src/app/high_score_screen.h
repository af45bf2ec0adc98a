#pragma once
// The high-score screen: the twenty most profitable games with their players.
#include "records/score_board.h"

namespace cardvale {

class Console;

// Draws the table on a cleared screen in the background colour left by the screen before.
void showHighScores(Console& console, const ScoreBoard& board);

}  // namespace cardvale
