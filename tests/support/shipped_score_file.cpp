#include "support/shipped_score_file.h"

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
  std::filesystem::copy_file(shippedScorePath(), to);
}

}  // namespace cardvale::testing
