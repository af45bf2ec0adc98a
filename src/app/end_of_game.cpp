#include "app/end_of_game.h"

#include <string>

#include "app/high_score_screen.h"
#include "app/run_game.h"
#include "app/summary_screen.h"
#include "records/score_file.h"
#include "records/score_file_lock.h"
#include "ui/title_screens.h"

namespace cardvale {

void recordFinishedGame(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  ScoreBoard& board = state.scoreBoard;
  // From the load to the save no other game in this folder may save: both games are counted.
  ScoreFileLock lock([&](bool waiting) { showWaiting(console, waiting); });
  loadScoreBoard(board);
  recordGame(board, state.chips, state.startChips);
  showCasinoStanding(console, board);
  std::string date = console.dateText();
  state.playerName += " (" + date.substr(date.size() - 4) + ")";
  insertScore(board, state.playerName, state.chips - state.startChips);
  console.present();
  saveScoreBoard(board);
  lock.release();
}

void showEndOfGame(Game& game) {
  Console& console = game.console;
  showSummary(game);
  // The summary is on screen while the file work runs, and stays if it fails or the game dies.
  console.present();
  recordFinishedGame(game);
  game.setUnderWay(false);
  console.endLine();
  waitForEnter(console);
  showHighScores(console, game.state.scoreBoard);
  waitForEnter(console);
  showCredits(console, bannerOf(game.state));
}

}  // namespace cardvale
