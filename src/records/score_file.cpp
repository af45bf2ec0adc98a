/*
 * Carries the score board between memory and its file, and updates it in between. Loading and
 * saving both walk the board through forEachScoreItem, so one item order serves both directions.
 * The file's identity, stored by the load, goes back in with the save, which is refused if the
 * name then leads to another file.
 */
#include "records/score_file.h"

#include <string>
#include <type_traits>
#include <utility>

#include "core/run_error.h"
#include "records/record_file.h"
#include "records/score_items.h"

namespace cardvale {

void loadScoreBoard(ScoreBoard& board) {
  markStep(Step::kScoreLoad);
  RecordFile file;
  file.openForReading(kScoreFileName);
  forEachScoreItem(board, [&file](ScoreItem item, std::size_t, auto& value) {
    if (item == ScoreItem::Name) markStep(Step::kScoreLoadName);
    if (item == ScoreItem::Score) markStep(Step::kScoreLoadScore);
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(value)>, std::string>) {
      value = file.readText();
      if (value.empty()) {
        markStep(Step::kScoreLoadNoName);
        value = kDefaultScoreName;
      }
    } else {
      value = file.readNumber();
    }
    if (item == ScoreItem::PlayersNet) markStep(Step::kScoreLoadTotals);
    if (item == ScoreItem::Score) markStep(Step::kScoreLoadEntry);
  });
  markStep(Step::kScoreLoadClose);
  file.close();
  // Reached only when every item was read: a load that fails midway leaves the board partly
  // overwritten and its old identity in place.
  board.loadedFrom = file.identity();
  markStep(Step::kScoreLoaded);
}

void recordGame(ScoreBoard& board, float chips, float startChips) {
  // With a net of -200, a start of 1000 and 1500 chips at the end, the net becomes 300.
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
    // Entering 80 into 90, 70, 50 puts 80 second and 70 third, and carries 50 on to the fourth
    // place.
    if (board.entries[k].score < carried.score) std::swap(board.entries[k], carried);
    markStep(Step::kScoreEntryCompared);
  }
}

void saveScoreBoard(const ScoreBoard& board) {
  markStep(Step::kScoreSave);
  RecordFile file;
  file.openForWriting(kScoreFileName, board.loadedFrom);
  forEachScoreItem(board, [&file](ScoreItem item, std::size_t, const auto& value) {
    if (item == ScoreItem::Name) markStep(Step::kScoreSaveName);
    if (item == ScoreItem::Score) markStep(Step::kScoreSaveScore);
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::string>) {
      file.writeText(value);
    } else {
      file.writeNumber(value);
    }
    if (item == ScoreItem::PlayersNet) markStep(Step::kScoreSaveTotals);
    if (item == ScoreItem::Score) markStep(Step::kScoreSaveEntry);
  });
  markStep(Step::kScoreSaveClose);
  // The save takes effect here; leaving earlier by an exception discards what was written.
  file.close();
  markStep(Step::kScoreSaved);
}

}  // namespace cardvale
