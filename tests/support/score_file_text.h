#pragma once
// Score files written by hand for the tests, in the order of items that the game's load and
// save walk.
#include <cstddef>
#include <string>

#include "records/score_items.h"

namespace cardvale::testing {

// The file's bytes: for each item in the file's order, the line lineOf(item, place) and CR LF.
template <typename LineOf>
std::string scoreFileText(LineOf&& lineOf) {
  ScoreBoard order;  // only the order of its items is taken
  std::string bytes;
  forEachScoreItem(order, [&](ScoreItem item, std::size_t place, const auto&) {
    bytes += lineOf(item, place);
    bytes += "\r\n";
  });
  return bytes;
}

}  // namespace cardvale::testing
