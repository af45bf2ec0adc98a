/*
 * Flattens rows of the console's screen into strings that tests can compare. Text and colours are
 * read separately, cell by cell, with rows and columns counted from 1.
 */
#include "support/screen_rows.h"

namespace cardvale::testing {

std::string rowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    text.push_back(static_cast<char>(screen.at(row, column).character));
  }
  return text;
}

std::string rowTrimmed(const Screen& screen, int row) {
  std::string text = rowText(screen, row);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string cellColor(const Screen& screen, int row, int column) {
  const ScreenCell& cell = screen.at(row, column);
  return std::to_string(cell.foreground) + "/" + std::to_string(cell.background);
}

std::string rowColors(const Screen& screen, int row) {
  std::string runs;
  int column = 1;
  while (column <= kColumns) {
    std::string color = cellColor(screen, row, column);
    int count = 0;
    // Runs meet without gaps, so their counts add up to kColumns.
    while (column <= kColumns && cellColor(screen, row, column) == color) {
      ++column;
      ++count;
    }
    if (!runs.empty()) runs += ' ';
    runs += color + "*" + std::to_string(count);
  }
  return runs;
}

}  // namespace cardvale::testing
