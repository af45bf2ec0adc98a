#include "engine/data_reader.h"

#include "core/line_parsing.h"
#include "core/run_error.h"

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
  // The blanks around a number are not part of it; the number ends at the first one after it.
  return lineNumber(nextItem());
}

std::string DataReader::nextText() {
  return std::string(nextItem());
}

}  // namespace cardvale
