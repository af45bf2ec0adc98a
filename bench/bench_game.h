#pragma once
// The benchmark's automatic game, which its signature test plays too: the seed, the hands and
// the answers to the opening questions.
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The seed of every run, fixed so that every run deals the same cards; with it the automatic
// strategy's chips last the whole 9,999 hands.
inline constexpr std::uint64_t kSeed = 9;
// Hands in an automatic game: the most the strategy dialog accepts.
inline constexpr int kAutomaticHands = 9999;
// Where that game has always ended (its chips, outcomes and cards dealt): a change that moves a
// chip, an outcome or a card changes it, and make bench fails.
inline constexpr std::uint32_t kExpectedSignature = 0xd3c974bc;

// The answers, each line ending in Enter (CR): £1,000 of chips, £5 a hand, stand at 13 against a
// dealer's 2 to 6 and at 17 against the rest.
inline std::vector<std::string> automaticAnswers(int maxHands) {
  std::vector<std::string> lines = {
      "\r", "Ann\r", "1000\r", "5\r", "2\r", "n\r", std::to_string(maxHands) + "\r", "100000\r"};
  for (int value = 2; value <= 11; ++value) lines.push_back(value <= 6 ? "13\r" : "17\r");
  lines.push_back("bench\r");
  return lines;
}

}  // namespace bench
