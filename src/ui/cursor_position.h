#pragma once
// A row and a column of the grid as types of their own, so that a cursor move cannot take them
// in the wrong order. Each carries the arithmetic the screens need: so many rows down or columns
// across, and the count between two of them, so that drawing never falls back to a plain int.
#include <compare>

namespace cardvale {

struct Row {
  constexpr explicit Row(int number) : value(number) {}
  int value;

  // The row `rows` below (above, for a negative count).
  friend constexpr Row operator+(Row row, int rows) { return Row{row.value + rows}; }
  friend constexpr Row operator-(Row row, int rows) { return Row{row.value - rows}; }
  // How many rows the first lies below the second.
  friend constexpr int operator-(Row lower, Row upper) { return lower.value - upper.value; }
  friend constexpr auto operator<=>(Row, Row) = default;
};

struct Column {
  constexpr explicit Column(int number) : value(number) {}
  int value;

  // The column `columns` to the right (left, for a negative count).
  friend constexpr Column operator+(Column column, int columns) {
    return Column{column.value + columns};
  }
  friend constexpr Column operator-(Column column, int columns) {
    return Column{column.value - columns};
  }
  // How many columns the first lies right of the second.
  friend constexpr int operator-(Column right, Column left) { return right.value - left.value; }
  friend constexpr auto operator<=>(Column, Column) = default;
};

}  // namespace cardvale
