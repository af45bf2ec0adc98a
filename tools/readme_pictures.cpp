/*
 * Finds the README line that shows a given picture and returns a copy of the text with that line's
 * alt text replaced.
 */
#include "readme_pictures.h"

#include <stdexcept>

namespace cardvale {

std::string withPictureAlt(std::string_view readme, std::string_view link, std::string_view alt) {
  // Brackets and backslashes in the alt text are escaped, so that the text stays the image's.
  std::string line = "![";
  for (char c : alt) {
    if (c == '[' || c == ']' || c == '\\') line += '\\';
    line += c;
  }
  line += "](";
  line += link;
  line += ")";
  const std::string end = "](" + std::string(link) + ")";
  for (std::size_t start = 0; start < readme.size();) {
    std::size_t stop = readme.find('\n', start);
    if (stop == std::string_view::npos) stop = readme.size();
    const std::string_view current = readme.substr(start, stop - start);
    if (current.starts_with("![") && current.ends_with(end)) {
      // The first match ends the search. The newline at stop is not part of the line, so it is
      // carried over with the rest.
      return std::string(readme.substr(0, start)) + line + std::string(readme.substr(stop));
    }
    // Without a final newline, stop is the size, so this step ends the loop.
    start = stop + 1;
  }
  throw std::runtime_error("the README has no line showing " + std::string(link));
}

}  // namespace cardvale
