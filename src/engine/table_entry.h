#pragma once
// Checked reads and writes of the game's numbered tables: an index outside a table is a run error.
#include <array>
#include <cstddef>

#include "core/run_error.h"

namespace cardvale {

// A whole-numbered float as the int a table is indexed by: its whole part, truncated.
inline int wholeIndex(float index) {
  return static_cast<int>(index);
}

// The entry at a whole-numbered float index; RunError 9 when the index lies outside the table.
template <typename T, std::size_t N>
T& entry(std::array<T, N>& table, float index) {
  if (!(index >= 0 && index < static_cast<float>(N))) raiseRunError(kBadIndex);
  return table[static_cast<std::size_t>(wholeIndex(index))];
}

template <typename T, std::size_t N>
const T& entry(const std::array<T, N>& table, float index) {
  if (!(index >= 0 && index < static_cast<float>(N))) raiseRunError(kBadIndex);
  return table[static_cast<std::size_t>(wholeIndex(index))];
}

}  // namespace cardvale
