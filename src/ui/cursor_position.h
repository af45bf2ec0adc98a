#pragma once
// A row and a column of the grid as types of their own, so that a cursor move cannot take them
// in the wrong order.

namespace cardvale {

struct Row {
  constexpr explicit Row(int number) : value(number) {}
  int value;
};

struct Column {
  constexpr explicit Column(int number) : value(number) {}
  int value;
};

}  // namespace cardvale
