// Makes the pictures of the game for the README: scripted games on the headless console, stopped
// at the wanted screen, written as SVG images, and the README's picture lines with alt texts told
// from the same games.
//   cardvale_screenshot SCORE_FILE OUTPUT_DIRECTORY README
#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/run_game.h"
#include "picture_alt.h"
#include "platform/headless_platform.h"
#include "readme_pictures.h"
#include "screen_svg.h"

namespace cardvale {
namespace {

namespace fs = std::filesystem;

// A picture: the keys of its scripted game, stopped when the script runs out, and its alt text.
struct Picture {
  const char* file;
  const char* keys;  // '\r' is Enter
  std::string (*alt)(const GameState& state, const Screen& screen);
};

// The generator's seed for every picture, so that the pictures change only when the game does.
constexpr std::uint64_t kSeed = 1;

// Ann brings £100 and stakes £10 a hand, playing each hand herself.
constexpr const char* kOpening = "\rAnn\r100\r10\r1\r";

// Plays the picture's game in the working directory, which holds a fresh copy of the score file,
// writes the screen as it stands when the script runs out, and returns its alt text.
std::string takePicture(const Picture& picture, const fs::path& outputDirectory) {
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
  out << screenSvg(console.screen(), console.border().number());
  if (!out) throw std::runtime_error(std::string("cannot write ") + picture.file);
  return picture.alt(game.state, console.screen());
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh folder of its own that the games play in, left and removed on every path out.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "cardvale-screenshot-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp: " + pattern);
    path_ = pattern;
    fs::current_path(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  fs::path previous_;
  fs::path path_;
};

int run(const fs::path& scoreFile, const fs::path& outputDirectory, const fs::path& readme) {
  const Picture pictures[] = {
      // The second hand, waiting for the player's key.
      {"card-table.svg", " x", cardTableAlt},
      // The end-of-game summary after two hands.
      {"end-of-game.svg", "   q", endOfGameAlt},
  };
  const std::string oldReadme = readText(readme);
  std::string newReadme = oldReadme;
  fs::path outputs = fs::absolute(outputDirectory);
  const ScratchFolder work;
  for (const Picture& picture : pictures) {
    fs::copy_file(scoreFile, "CARDVALE.HST", fs::copy_options::overwrite_existing);
    // A score file of a read-only source tree is played on all the same.
    fs::permissions("CARDVALE.HST", fs::perms::owner_write, fs::perm_options::add);
    const std::string alt = takePicture(picture, outputs);
    const fs::path link = fs::relative(outputs / picture.file, readme.parent_path());
    newReadme = withPictureAlt(newReadme, link.generic_string(), alt);
    std::printf("%s\n", (outputs / picture.file).c_str());
  }
  // Written only when a line changed, so that an unchanged README keeps its time stamp.
  if (newReadme != oldReadme) {
    std::ofstream out(readme, std::ios::binary);
    out << newReadme;
    if (!out) throw std::runtime_error("cannot write " + readme.string());
    std::printf("%s\n", readme.c_str());
  }
  return 0;
}

}  // namespace
}  // namespace cardvale

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: cardvale_screenshot SCORE_FILE OUTPUT_DIRECTORY README\n");
    return 2;
  }
  try {
    namespace fs = std::filesystem;
    return cardvale::run(fs::absolute(argv[1]), argv[2], fs::absolute(argv[3]));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "cardvale_screenshot: %s\n", failure.what());
    return 1;
  }
}
