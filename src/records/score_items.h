#pragma once
// The score file's items, in the order of the file, walked once for the load, the save and the
// tests: the games played, the players' net total, then each place's name and score.
#include <cstddef>

#include "records/score_board.h"

namespace cardvale {

enum class ScoreItem { GamesPlayed, PlayersNet, Name, Score };

// Two totals, then a name and a score for each place: 42 items, one a line.
inline constexpr std::size_t kScoreItems = 2 + 2 * kScorePlaces;

// Calls visit(item, place, value) for each item of the board in file order, where value is the
// board's float or string that the item holds and place is 0 for the totals.
template <typename Board, typename Visit>
void forEachScoreItem(Board& board, Visit&& visit) {
  visit(ScoreItem::GamesPlayed, std::size_t{0}, board.gamesPlayed);
  visit(ScoreItem::PlayersNet, std::size_t{0}, board.playersNet);
  for (std::size_t place = 1; place <= kScorePlaces; ++place) {
    visit(ScoreItem::Name, place, board.entries[place].name);
    visit(ScoreItem::Score, place, board.entries[place].score);
  }
}

}  // namespace cardvale
