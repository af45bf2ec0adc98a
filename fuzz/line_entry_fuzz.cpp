// Line entry on arbitrary keys: the console's inputText and inputNumber, fed through the headless
// platform, give what the line-reading rules give for the line the keys leave (Backspace, the
// left arrow and Esc edit it, 255 characters at most), wherever on the screen the entry starts;
// and firstTextItem and lineNumber on arbitrary lines stay within their line.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ui/console.h"
#include "platform/headless_platform.h"
#include "core/line_parsing.h"
#include "core/run_error.h"

namespace {

using cardvale::Key;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "line entry: %s\n", what);
  std::abort();
}

// The line that a run of keys leaves, by the editing rules.
std::string editedLine(const std::vector<Key>& keys) {
  std::string line;
  for (const Key& key : keys) {
    if (key.character == 8 || (key.character == 0 && key.scanCode == cardvale::scan::kLeft)) {
      if (!line.empty()) line.pop_back();
    } else if (key.character == 27) {
      line.clear();
    } else if (key.character != 0 && line.size() < 255) {
      line.push_back(static_cast<char>(key.character));
    }
  }
  return line;
}

void checkParsers(const std::string& line) {
  const std::string item = cardvale::firstTextItem(line);
  require(line.find(item) != std::string::npos, "the text item is not part of its line");
  const float number = cardvale::lineNumber(line);
  require(!std::isnan(number), "a line reads as NaN");
}

}  // namespace

// Input: a start row and column, then keys: byte 0 and the next byte are an extended key.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  checkParsers(std::string(reinterpret_cast<const char*>(data), size));

  cardvale::HeadlessPlatform platform;
  cardvale::Console console(platform);
  console.setTextMode();
  console.moveCursor(cardvale::Row{1 + data[0] % 24}, cardvale::Column{1 + data[1] % 80});
  std::vector<std::vector<Key>> lines(1);
  for (std::size_t i = 2; i < size; ++i) {
    Key key{data[i], 0};
    if (data[i] == 0 && i + 1 < size) key.scanCode = data[++i];
    platform.typeKey(key);
    if (key.character == 13) {
      lines.emplace_back();
    } else {
      lines.back().push_back(key);
    }
  }
  platform.typeKey(Key{13, 0});
  try {
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const std::string line = editedLine(lines[n]);
      if (n % 2 == 0) {
        require(console.inputText("Name", n == 0) == cardvale::firstTextItem(line),
                "inputText differs from the line's first item");
      } else {
        const float got = console.inputNumber("", true);
        const float want = cardvale::lineNumber(line);
        require(got == want || (std::isnan(got) && std::isnan(want)),
                "inputNumber differs from the line's number");
      }
    }
  } catch (const cardvale::RunError& error) {
    std::fprintf(stderr, "line entry raised RunError %d\n", error.code);
    std::abort();
  }
  require(platform.keysWaiting() == 0, "keys left over");
  return 0;
}
