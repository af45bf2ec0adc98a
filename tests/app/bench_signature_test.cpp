// The benchmark's fixed 9,999-hand game ends where it always has: a change to the rules that
// moves a chip, an outcome or a card changes the signature that make bench prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/run_game.h"
#include "bench_game.h"
#include "engine/game_signature.h"
#include "platform/headless_platform.h"
#include "support/temp_directory.h"

namespace cardvale {
namespace {

class BenchSignature : public InTempDirectory {};

TEST_F(BenchSignature, TheFixedAutomaticGameEndsWhereItAlwaysHas) {
  writeFile("CARDVALE.HST", readFile(std::string(CARDVALE_SOURCE_DIR) + "/data/CARDVALE.HST"));
  HeadlessPlatform platform;
  for (const std::string& line : bench::automaticAnswers(bench::kAutomaticHands)) {
    platform.typeKeys(line);
  }
  Console console(platform);
  SeededRandom random(bench::kSeed);
  Game game(console, random);
  try {
    runGame(game);
  } catch (const ScriptEnded&) {
    // The game waits at its summary: the hands are over.
  }
  EXPECT_EQ(game.state.handNumber, bench::kAutomaticHands);
  char signature[9];
  std::snprintf(signature, sizeof signature, "%08x", gameSignature(game.state));
  EXPECT_STREQ(signature, "d3c974bc");
}

}  // namespace
}  // namespace cardvale
