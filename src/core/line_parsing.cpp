#include "core/line_parsing.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace cardvale {

namespace {

bool isLeadingBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view skipLeadingBlanks(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && isLeadingBlank(line[start])) ++start;
  return line.substr(start);
}

// Length of the longest beginning of text that reads as a decimal number; 0 when it has no digit.
std::size_t numberLength(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool anyDigit = false;
  bool point = false;
  while (i < text.size()) {
    if (isDigit(text[i])) {
      anyDigit = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++i;
  }
  if (!anyDigit) return 0;
  // An exponent counts only when at least one digit follows its letter and sign.
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

// Converts a matched number with the C library, so the float is correctly rounded. A number too
// large for a float becomes the largest one of its sign: no infinity enters the game.
float convertNumber(char* text) {
  for (char* c = text; *c; ++c) {
    if (*c == 'D' || *c == 'd') *c = 'e';
  }
  const float value = std::strtof(text, nullptr);
  if (std::isinf(value)) return std::signbit(value) ? -FLT_MAX : FLT_MAX;
  return value;
}

}  // namespace

std::string firstTextItem(std::string_view line) {
  std::string_view rest = skipLeadingBlanks(line);
  if (!rest.empty() && rest.front() == '"') {
    rest.remove_prefix(1);
    return std::string(rest.substr(0, rest.find('"')));
  }
  return std::string(rest.substr(0, rest.find(',')));
}

float leadingNumber(std::string_view text) {
  const std::size_t length = numberLength(text);
  if (length == 0) return 0;
  char buffer[128];
  if (length < sizeof buffer) {
    text.copy(buffer, length);
    buffer[length] = '\0';
    return convertNumber(buffer);
  }
  std::string copy(text.substr(0, length));
  return convertNumber(copy.data());
}

float lineNumber(std::string_view line) {
  return leadingNumber(skipLeadingBlanks(line));
}

}  // namespace cardvale
