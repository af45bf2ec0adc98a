#pragma once
// A cursor over the game's data text: comma-separated items on lines, read strictly in order.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace cardvale {

class DataReader {
 public:
  // Reads the items of these lines, from the first item of the first line.
  explicit DataReader(std::span<const std::string_view> lines) : lines_(lines) {}

  // The next item read as a number; spaces around it are not part of it.
  float nextNumber();
  // The next item as a text.
  std::string nextText();

 private:
  std::string_view nextItem();

  std::span<const std::string_view> lines_;
  std::size_t line_ = 0;
  std::size_t position_ = 0;
};

}  // namespace cardvale
