/*
 * Reads files as raw bytes and copies the shipped score file, throwing when either end fails.
 */
#include "support/files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace cardvale::testing {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that did not open gives no characters, hence the empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void copyShippedScoreFile(const std::filesystem::path& to) {
  const std::string shipped =
      readFile(std::filesystem::path(CARDVALE_SOURCE_DIR) / "data/CARDVALE.HST");
  if (shipped.empty()) throw std::runtime_error("the shipped score file cannot be read");
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << shipped;
  // Flushing first brings out errors still held in the buffer.
  if (!out.flush()) throw std::runtime_error("cannot write " + to.string());
}

}  // namespace cardvale::testing
