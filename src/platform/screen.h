#pragma once
// The 25x80 grid of character cells that every screen of the game is drawn into.
#include <array>
#include <cstddef>
#include <cstdint>

namespace cardvale {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// One character cell: a code page 437 character with its foreground (0-15) and background (0-7).
struct ScreenCell {
  std::uint8_t character = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool operator==(const ScreenCell&) const = default;
};

// The grid, rows and columns counted from 1.
struct Screen {
  std::array<ScreenCell, kRows * kColumns> cells{};

  ScreenCell& at(int row, int column) { return cells[cellIndex(row, column)]; }
  const ScreenCell& at(int row, int column) const { return cells[cellIndex(row, column)]; }
  // Where a cell lies in cells: row after row.
  static std::size_t cellIndex(int row, int column) {
    return static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(column - 1);
  }
  bool operator==(const Screen&) const = default;
};

// What the platform shows: the grid, the border colour and the cursor.
struct Frame {
  const Screen& screen;
  int cursorRow;     // 1-25
  int cursorColumn;  // 1-80
  bool cursorVisible;
  int border;  // 0-15
  // At a wait for a key: the hidden cursor stands at the question being answered, where
  // a terminal's screen reader looks for it.
  bool cursorParked = false;
};

}  // namespace cardvale
