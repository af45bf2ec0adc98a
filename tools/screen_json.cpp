// Plays a scripted game on the headless console and prints the last frame it showed as JSON: the
// reference that the web page's tests compare the browser's grid with, cell for cell.
//   cardvale_screen_json SEED YYYY-MM-DD [KEY...]
// Each KEY is a character code (13 is Enter), or 0:SCAN for an extended key; a KEY of "wait" holds
// back the keys after it until the game waits for a key with none left, as a player who reads
// the screen first does. The game runs until it waits for a key that the script does not hold.
// Files are read and written in the current folder.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/run_game.h"
#include "platform/cp437_glyphs.h"
#include "platform/headless_platform.h"

namespace {

using namespace cardvale;

// The headless platform, keeping a copy of the frame it was shown last, with keys held back.
class RecordingPlatform : public HeadlessPlatform {
 public:
  void waitForKey() override {
    while (keysWaiting() == 0 && nextStage < stages.size()) {
      for (Key key : stages[nextStage]) typeKey(key);
      ++nextStage;
    }
    HeadlessPlatform::waitForKey();
  }
  std::vector<std::vector<Key>> stages{1};
  std::size_t nextStage = 1;
  void show(const Frame& frame) override {
    HeadlessPlatform::show(frame);
    screen = frame.screen;
    cursorRow = frame.cursorRow;
    cursorColumn = frame.cursorColumn;
    cursorVisible = frame.cursorVisible;
    border = frame.border;
  }
  Screen screen{};
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  int border = 0;
};

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string frameJson(const RecordingPlatform& platform) {
  std::string out = "{\"rows\":[";
  for (int row = 1; row <= kRows; ++row) {
    std::string text;
    std::string foreground;
    std::string background;
    for (int column = 1; column <= kColumns; ++column) {
      const ScreenCell& cell = platform.screen.at(row, column);
      appendUtf8(text, cp437Glyph(cell.character));
      const char* comma = column > 1 ? "," : "";
      foreground += comma + std::to_string(cell.foreground);
      background += comma + std::to_string(cell.background);
    }
    out += std::string(row > 1 ? "," : "") + "{\"text\":" + jsonString(text) + ",\"foreground\":[" +
           foreground + "],\"background\":[" + background + "]}";
  }
  out += "],\"cursor\":{\"row\":" + std::to_string(platform.cursorRow) +
         ",\"column\":" + std::to_string(platform.cursorColumn) +
         ",\"visible\":" + (platform.cursorVisible ? "true" : "false") +
         "},\"border\":" + std::to_string(platform.border) + "}";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  CalendarDate date{};
  if (argc < 3 || std::sscanf(argv[2], "%d-%d-%d", &date.year, &date.month, &date.day) != 3) {
    std::fprintf(stderr, "usage: cardvale_screen_json SEED YYYY-MM-DD [KEY...]\n");
    return 2;
  }
  RecordingPlatform platform;
  platform.setDate(date);
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "wait") {
      platform.stages.emplace_back();
      continue;
    }
    unsigned character = 0;
    unsigned scanCode = 0;
    if (std::sscanf(argv[i], "%u:%u", &character, &scanCode) < 1 || character > 255 ||
        scanCode > 255) {
      std::fprintf(stderr, "cardvale_screen_json: not a key: %s\n", argv[i]);
      return 2;
    }
    platform.stages.back().push_back(
        Key{static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(scanCode)});
  }
  for (Key key : platform.stages.front()) platform.typeKey(key);
  Console console(platform);
  SeededRandom random(std::strtoull(argv[1], nullptr, 10));
  Game game(console, random);
  try {
    runGame(game);
  } catch (const ScriptEnded&) {
    // The script is over: the game waits for a key, with the frame shown.
  }
  std::printf("%s\n", frameJson(platform).c_str());
  return 0;
}
