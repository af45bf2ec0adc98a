#include "records/score_file.h"

#include <utility>

#include "core/run_error.h"
#include "records/record_file.h"

namespace cardvale {

void loadScoreBoard(ScoreBoard& board) {
  markStep(Step::kScoreLoad);
  RecordFile file;
  file.openForReading(kScoreFileName);
  board.gamesPlayed = file.readNumber();
  board.playersNet = file.readNumber();
  markStep(Step::kScoreLoadTotals);
  for (std::size_t k = 1; k <= kScorePlaces; ++k) {
    markStep(Step::kScoreLoadName);
    board.entries[k].name = file.readText();
    if (board.entries[k].name.empty()) {
      markStep(Step::kScoreLoadNoName);
      board.entries[k].name = kDefaultScoreName;
    }
    markStep(Step::kScoreLoadScore);
    board.entries[k].score = file.readNumber();
    markStep(Step::kScoreLoadEntry);
  }
  markStep(Step::kScoreLoadClose);
  file.close();
  board.loadedFrom = file.identity();
  markStep(Step::kScoreLoaded);
}

void recordGame(ScoreBoard& board, float chips, float startChips) {
  board.playersNet = (chips + board.playersNet) - startChips;
  board.gamesPlayed = board.gamesPlayed + 1;
}

// Among equal scores the highest-placed entry is the one pushed down or out, since an entry only
// moves into a place whose score is strictly lower than its own.
void insertScore(ScoreBoard& board, const std::string& name, float profit) {
  markStep(Step::kScoreEntry);
  if (board.entries[kScorePlaces].score > profit) return;
  markStep(Step::kScoreEntryPlaced);
  ScoreEntry carried{name, profit};
  for (std::size_t k = 1; k <= kScorePlaces; ++k) {
    markStep(Step::kScoreEntryCompare);
    if (board.entries[k].score < carried.score) std::swap(board.entries[k], carried);
    markStep(Step::kScoreEntryCompared);
  }
}

void saveScoreBoard(const ScoreBoard& board) {
  markStep(Step::kScoreSave);
  RecordFile file;
  file.openForWriting(kScoreFileName, board.loadedFrom);
  file.writeNumber(board.gamesPlayed);
  file.writeNumber(board.playersNet);
  markStep(Step::kScoreSaveTotals);
  for (std::size_t k = 1; k <= kScorePlaces; ++k) {
    markStep(Step::kScoreSaveName);
    file.writeText(board.entries[k].name);
    markStep(Step::kScoreSaveScore);
    file.writeNumber(board.entries[k].score);
    markStep(Step::kScoreSaveEntry);
  }
  markStep(Step::kScoreSaveClose);
  file.close();
  markStep(Step::kScoreSaved);
}

}  // namespace cardvale
