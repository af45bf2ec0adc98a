// The benchmark's fixed 9,999-hand game ends where it always has: a change to the rules that
// moves a chip, an outcome or a card changes the signature that make bench prints.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bench_game.h"
#include "game_signature.h"
#include "support/headless_game.h"

namespace cardvale {
namespace {

class BenchSignature : public HeadlessGameTest {
 protected:
  BenchSignature() : HeadlessGameTest(std::make_unique<SeededRandom>(bench::kSeed)) {}
};

TEST_F(BenchSignature, TheFixedAutomaticGameEndsWhereItAlwaysHas) {
  shipScoreFile();
  for (const std::string& line : bench::automaticAnswers(bench::kAutomaticHands)) {
    platform.typeKeys(line);
  }
  EXPECT_EQ(play(), -1);  // waiting at the summary
  EXPECT_EQ(game.state.handNumber, bench::kAutomaticHands);
  EXPECT_EQ(bench::gameSignature(game.state), bench::kExpectedSignature);
}

}  // namespace
}  // namespace cardvale
