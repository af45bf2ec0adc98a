#include "engine/data_reader.h"

#include <cstdlib>
#include <string>

#include "ui/run_error.h"

namespace cardvale {

// Items end at a comma or at the end of their line; running past the last line is a table error.
std::string_view DataReader::nextItem() {
  while (line_ < lines_.size() && position_ > lines_[line_].size()) {
    ++line_;
    position_ = 0;
  }
  if (line_ >= lines_.size()) raiseRunError(kBadIndex);
  std::string_view line = lines_[line_];
  std::size_t comma = line.find(',', position_);
  std::size_t end = comma == std::string_view::npos ? line.size() : comma;
  std::string_view item = line.substr(position_, end - position_);
  // past the end of the line when no comma followed, so the next item starts on the next line
  position_ = comma == std::string_view::npos ? line.size() + 1 : comma + 1;
  return item;
}

float DataReader::nextNumber() {
  std::string_view item = nextItem();
  while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
  while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
  // strtof rather than from_chars, which the web build's standard library lacks for floats; the
  // tables hold plain decimals, which both read alike.
  return std::strtof(std::string(item).c_str(), nullptr);
}

std::string DataReader::nextText() {
  return std::string(nextItem());
}

}  // namespace cardvale
