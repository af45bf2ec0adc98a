#pragma once
// How a typed line (or a record item) is read as a text item or as a number.
#include <string>
#include <string_view>

namespace cardvale {

// The first text item of a line: leading blanks (space, tab, line feed) skipped; a quoted item
// runs to the next double quote, commas included; otherwise the text up to the first comma.
std::string firstTextItem(std::string_view line);

// The number at the start of a text: an optional sign, digits with at most one point and an
// optional exponent (E, e, D or d). Reading stops at the first character that does not fit;
// no digit at all gives 0; beyond the float range, the largest float of that sign. Leading blanks
// are not skipped here.
float leadingNumber(std::string_view text);

// The number typed on a line: leading blanks (space, tab, line feed) skipped, then leadingNumber.
float lineNumber(std::string_view line);

}  // namespace cardvale
