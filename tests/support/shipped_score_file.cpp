/*
 * Finds the score file in the source tree's data folder and hands out its bytes or writes them to
 * another path.
 */
#include "support/shipped_score_file.h"

#include <fstream>
#include <stdexcept>

#include "support/files.h"

namespace cardvale::testing {

namespace {

std::filesystem::path shippedScorePath() {
  return std::filesystem::path(CARDVALE_SOURCE_DIR) / "data" / "CARDVALE.HST";
}

}  // namespace

std::string shippedScoreText() {
  return readFile(shippedScorePath());
}

void shipScoreFile(const std::filesystem::path& to) {
  const std::string shipped = shippedScoreText();
  // An empty result counts as a failed read, and is refused before opening the target would
  // truncate it.
  if (shipped.empty()) throw std::runtime_error("the shipped score file cannot be read");
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << shipped;
  // Flushing here brings out write errors that the destructor would swallow.
  if (!out.flush()) throw std::runtime_error("cannot write " + to.string());
}

}  // namespace cardvale::testing
