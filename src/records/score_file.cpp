#include "records/score_file.h"

#include <utility>

#include "core/run_error.h"
#include "records/record_file.h"

namespace cardvale {

void loadScoreBoard(ScoreBoard& board) {
  markStep(5100);
  RecordFile file;
  file.openForReading(kScoreFileName);
  board.gamesPlayed = file.readNumber();
  board.playersNet = file.readNumber();
  markStep(5110);
  for (int k = 1; k <= 20; ++k) {
    markStep(5120);
    board.entries[k].name = file.readText();
    if (board.entries[k].name.empty()) {
      markStep(5121);
      board.entries[k].name = kDefaultScoreName;
    }
    markStep(5130);
    board.entries[k].score = file.readNumber();
    markStep(5140);
  }
  markStep(5150);
  file.close();
  board.loadedFrom = file.identity();
  markStep(5160);
}

void recordGame(ScoreBoard& board, float chips, float startChips) {
  board.playersNet = (chips + board.playersNet) - startChips;
  board.gamesPlayed = board.gamesPlayed + 1;
}

// Among equal scores the highest-placed entry is the one pushed down or out, since an entry only
// moves into a place whose score is strictly lower than its own.
void insertScore(ScoreBoard& board, const std::string& name, float profit) {
  markStep(5170);
  if (board.entries[20].score > profit) return;
  markStep(5180);
  ScoreEntry carried{name, profit};
  for (int k = 1; k <= 20; ++k) {
    markStep(5190);
    if (board.entries[k].score < carried.score) std::swap(board.entries[k], carried);
    markStep(5200);
  }
}

void saveScoreBoard(const ScoreBoard& board) {
  markStep(5000);
  RecordFile file;
  file.openForWriting(kScoreFileName, board.loadedFrom);
  file.writeNumber(board.gamesPlayed);
  file.writeNumber(board.playersNet);
  markStep(5010);
  for (int k = 1; k <= 20; ++k) {
    markStep(5020);
    file.writeText(board.entries[k].name);
    markStep(5030);
    file.writeNumber(board.entries[k].score);
    markStep(5040);
  }
  markStep(5050);
  file.close();
  markStep(5060);
}

}  // namespace cardvale
