#pragma once
// The score board kept in the score file: games played, the players' net total and the twenty
// most profitable games.
#include <array>
#include <cstddef>
#include <string>

#include "records/file_identity.h"

namespace cardvale {

struct ScoreEntry {
  std::string name;
  float score = 0;
};

// The places of the table of the most profitable games, 1 to 20.
inline constexpr std::size_t kScorePlaces = 20;

struct ScoreBoard {
  float gamesPlayed = 0;
  float playersNet = 0;                                // negative when the casino is up
  std::array<ScoreEntry, kScorePlaces + 1> entries{};  // places 1 to 20; 0 unused
  FileIdentity loadedFrom;  // the file the board was read from: the save replaces it
};

}  // namespace cardvale
