#pragma once
// The summary at the end of a game: the chips brought and taken away, the most held, the results
// of the hands and, once the score file is read, the casino's standing.
#include "engine/game.h"
#include "records/score_board.h"

namespace cardvale {

// Clears the screen to the summary's grey and shows the game's figures and the results table.
void showSummary(Game& game);
// While another game has the score file, says so on the row the summary leaves empty, or takes
// the message away; the cursor and colours stay where the summary left them.
void showWaiting(Console& console, bool waiting);
// The games played to date and what the casino is up or down, below the results.
void showCasinoStanding(Console& console, const ScoreBoard& board);

}  // namespace cardvale
