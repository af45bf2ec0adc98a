#pragma once
// The score file "CARDVALE.HST": reading it into the score board, recording a finished game,
// entering a profit into the twenty best, and writing the board back.
#include <string>
#include <string_view>

#include "records/score_board.h"

namespace cardvale {

inline constexpr std::string_view kScoreFileName = "CARDVALE.HST";
// The name an entry gets when its line in the file is empty.
inline constexpr std::string_view kDefaultScoreName = "Card Shark (2003)";

// Reads the 42 items of the score file into the board; the file must exist.
void loadScoreBoard(ScoreBoard& board);
// Adds one finished game to the totals.
void recordGame(ScoreBoard& board, float chips, float startChips);
// Enters a profit into the table by the exchange rule; the pair carried past position 20 drops.
void insertScore(ScoreBoard& board, const std::string& name, float profit);
// Writes the board back to the score file.
void saveScoreBoard(const ScoreBoard& board);

}  // namespace cardvale
