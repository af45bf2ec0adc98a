// Makes the pictures of the game for the README: scripted games on the headless console, stopped
// at the wanted screen, written as SVG images.
//   cardvale_screenshot SCORE_FILE OUTPUT_DIRECTORY
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/run_game.h"
#include "platform/headless_platform.h"
#include "screen_svg.h"

namespace cardvale {
namespace {

namespace fs = std::filesystem;

// A picture: the keys of its scripted game, stopped when the script runs out.
struct Picture {
  const char* file;
  const char* keys;  // '\r' is Enter
};

// The generator's seed for every picture, so that the pictures change only when the game does.
constexpr std::uint64_t kSeed = 1;

// Ann brings £100 and stakes £10 a hand, playing each hand herself.
constexpr const char* kOpening = "\rAnn\r100\r10\r1\r";

// Plays the picture's game in the working directory, which holds a fresh copy of the score file,
// and writes the screen as it stands when the script runs out.
void takePicture(const Picture& picture, const fs::path& outputDirectory) {
  HeadlessPlatform platform;
  Console console(platform);
  SeededRandom random(kSeed);
  Game game(console, random);
  platform.typeKeys(kOpening);
  platform.typeKeys(picture.keys);
  try {
    runGame(game);
  } catch (const ScriptEnded&) {
  }
  std::ofstream out(outputDirectory / picture.file, std::ios::binary);
  out << screenSvg(console.screen(), console.border());
  if (!out) throw std::runtime_error(std::string("cannot write ") + picture.file);
}

int run(const fs::path& scoreFile, const fs::path& outputDirectory) {
  const Picture pictures[] = {
      // The second hand, waiting for the player's key.
      {"card-table.svg", " x"},
      // The end-of-game summary after three hands.
      {"end-of-game.svg", "   q"},
  };
  fs::path work = fs::temp_directory_path() / ("cardvale-screenshot-" + std::to_string(::getpid()));
  fs::create_directories(work);
  fs::path outputs = fs::absolute(outputDirectory);
  fs::path previous = fs::current_path();
  fs::current_path(work);
  for (const Picture& picture : pictures) {
    fs::copy_file(scoreFile, "CARDVALE.HST", fs::copy_options::overwrite_existing);
    takePicture(picture, outputs);
    std::printf("%s\n", (outputs / picture.file).c_str());
  }
  fs::current_path(previous);
  fs::remove_all(work);
  return 0;
}

}  // namespace
}  // namespace cardvale

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cardvale_screenshot SCORE_FILE OUTPUT_DIRECTORY\n");
    return 2;
  }
  try {
    namespace fs = std::filesystem;
    return cardvale::run(fs::absolute(argv[1]), argv[2]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "cardvale_screenshot: %s\n", failure.what());
    return 1;
  }
}
