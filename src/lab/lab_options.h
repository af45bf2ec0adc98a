#pragma once
// The lab's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cardvale {

struct LabOptions {
  std::uint64_t games = 10000;
  float chips = 100;
  float stake = 5;
  std::optional<std::uint64_t> seed;  // from the clock when not given
  bool json = false;
  std::string svgFile;
  unsigned jobs = 0;  // 0: every core
  bool best = false;
  std::string saveName;
  // For --best without a strategy file: the hands to play at most and the walk-away level.
  float maxHands = 100;
  std::optional<float> walkAwayLevel;  // twice the chips when not given
  bool help = false;
  bool version = false;
  std::vector<std::string> strategyFiles;
};

// Fills the options from the arguments; on a mistake returns false with the reason.
bool parseLabOptions(const std::vector<std::string>& arguments, LabOptions& options,
                     std::string& why);

// The usage that --help prints.
std::string labUsage();

// The largest seed a run takes: a game's seed holds it above the game's number.
inline constexpr std::uint64_t kLargestRunSeed = 0xffffffffULL;

}  // namespace cardvale
