#include "ui/console.h"

#include <algorithm>
#include <cstdio>

#include "ui/line_parsing.h"
#include "ui/run_error.h"

namespace cardvale {

namespace {

constexpr int kScrollBottom = 24;  // rows 1 to 24 scroll; row 25 never moves
constexpr std::size_t kMaxLineLength = 255;

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;

void checkRange(int value, int low, int high) {
  if (value < low || value > high) raiseRunError(kBadArgument);
}

}  // namespace

Console::Console(Platform& platform) : platform_(platform) {}

void Console::setTextMode() {
  if (textMode_) return;
  textMode_ = true;
  foreground_ = 7;
  background_ = 0;
  border_ = 0;
  clearScreen();
}

void Console::setColors(std::optional<int> foreground, std::optional<int> background,
                        std::optional<int> border) {
  if (foreground) checkRange(*foreground, 0, 31);
  if (background) checkRange(*background, 0, 15);
  if (border) checkRange(*border, 0, 15);
  // Foregrounds 16-31 are the blinking forms and backgrounds 8-15 show as 0-7.
  if (foreground) foreground_ = *foreground & 15;
  if (background) background_ = *background & 7;
  if (border) border_ = *border;
}

void Console::clearScreen() {
  ScreenCell blank{' ', static_cast<std::uint8_t>(foreground_),
                   static_cast<std::uint8_t>(background_)};
  // One row cell by cell, then copies of it: much faster than filling three-byte cells.
  auto& cells = screen_.cells;
  std::fill(cells.begin(), cells.begin() + kColumns, blank);
  for (int row = 1; row < kRows; ++row) {
    std::copy(cells.begin(), cells.begin() + kColumns, cells.begin() + row * kColumns);
  }
  row_ = 1;
  column_ = 1;
  wrapPending_ = false;
  noteOutput();
}

void Console::moveCursor(int row, int column) {
  checkRange(row, 1, kRows);
  checkRange(column, 1, kColumns);
  row_ = row;
  column_ = column;
  wrapPending_ = false;
  noteOutput();
}

void Console::printText(std::string_view text) {
  // Fit rule: an item that would not end on this row starts on the next one, unless it is
  // longer than a row anyway.
  if (text.size() <= static_cast<std::size_t>(kColumns) &&
      column_ + static_cast<int>(text.size()) - 1 > kColumns) {
    endLine();
  }
  // An item that ends before column 80, with no scroll pending, is written straight into its row.
  if (!wrapPending_ && column_ + static_cast<int>(text.size()) - 1 < kColumns) {
    ScreenCell* cell = &screen_.at(row_, column_);
    const auto foreground = static_cast<std::uint8_t>(foreground_);
    const auto background = static_cast<std::uint8_t>(background_);
    for (char character : text) {
      *cell++ = ScreenCell{static_cast<std::uint8_t>(character), foreground, background};
    }
    column_ += static_cast<int>(text.size());
    noteOutput();
    return;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    putCharacter(text[i]);
    // A scroll owed by the item's last character waits for the next output.
    if (wrapPending_ && i + 1 < text.size()) performPendingScroll();
  }
  noteOutput();
}

void Console::printBlanks(int n) {
  checkRange(n, 0, kColumns - 1);
  for (int i = 0; i < n; ++i) {
    putCharacter(' ');
    if (wrapPending_ && i + 1 < n) performPendingScroll();
  }
  noteOutput();
}

void Console::endLine() {
  performPendingScroll();
  lineFeed();
  noteOutput();
}

// Writes one character at the cursor and moves on; a pending scroll is performed first.
void Console::putCharacter(char character) {
  performPendingScroll();
  screen_.at(row_, column_) =
      ScreenCell{static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(foreground_),
                 static_cast<std::uint8_t>(background_)};
  if (++column_ <= kColumns) return;
  column_ = 1;
  if (row_ < kScrollBottom) {
    ++row_;
  } else {
    // At the bottom the scroll waits, so a screen ending at row 24, column 80 does not move.
    row_ = kScrollBottom;
    wrapPending_ = true;
  }
}

void Console::performPendingScroll() {
  if (!wrapPending_) return;
  wrapPending_ = false;
  scrollUp();
}

void Console::lineFeed() {
  column_ = 1;
  if (row_ < kScrollBottom) {
    ++row_;
  } else {
    scrollUp();
    row_ = kScrollBottom;
  }
}

void Console::scrollUp() {
  auto& cells = screen_.cells;
  std::copy(cells.begin() + kColumns, cells.begin() + kScrollBottom * kColumns, cells.begin());
  ScreenCell blank{' ', static_cast<std::uint8_t>(foreground_),
                   static_cast<std::uint8_t>(background_)};
  std::fill(cells.begin() + (kScrollBottom - 1) * kColumns,
            cells.begin() + kScrollBottom * kColumns, blank);
}

// Moves the cursor back one cell, to the end of the row above from column 1, and blanks it.
void Console::eraseBack() {
  if (wrapPending_) {
    wrapPending_ = false;
    column_ = kColumns;
  } else if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kColumns;
  }
  screen_.at(row_, column_) = ScreenCell{' ', static_cast<std::uint8_t>(foreground_),
                                         static_cast<std::uint8_t>(background_)};
}

std::string Console::readLine(std::string_view prompt, bool questionMark) {
  // The prompt gets no fit rule: a long one wraps.
  std::string shown(prompt);
  if (questionMark) shown += "? ";
  for (std::size_t i = 0; i < shown.size(); ++i) {
    putCharacter(shown[i]);
    if (wrapPending_ && i + 1 < shown.size()) performPendingScroll();
  }
  cursorVisible_ = true;
  std::string line;
  for (;;) {
    std::optional<Key> key = platform_.takeKey();
    if (!key) {
      present();
      platform_.waitForKey();
      continue;
    }
    bool leftArrow = key->character == 0 && key->scanCode == scan::kLeft;
    if (key->character == kEnter) break;
    if (key->character == kBackspace || leftArrow) {
      if (!line.empty()) {
        line.pop_back();
        eraseBack();
      }
    } else if (key->character == kEscape) {
      while (!line.empty()) {
        line.pop_back();
        eraseBack();
      }
    } else if (key->character != 0 && line.size() < kMaxLineLength) {
      line.push_back(static_cast<char>(key->character));
      putCharacter(static_cast<char>(key->character));
    }
  }
  cursorVisible_ = false;
  endLine();
  return line;
}

std::string Console::inputText(std::string_view prompt, bool questionMark) {
  return firstTextItem(readLine(prompt, questionMark));
}

float Console::inputNumber(std::string_view prompt, bool questionMark) {
  return lineNumber(readLine(prompt, questionMark));
}

std::string Console::pollKey() {
  std::optional<Key> key = platform_.takeKey();
  // A second empty poll in a row, with nothing drawn between, is a loop waiting for a key:
  // block in the platform instead of spinning.
  if (!key && lastPollEmpty_) {
    present();
    platform_.waitForKey();
    key = platform_.takeKey();
  }
  lastPollEmpty_ = !key;
  if (!key) {
    if (++opsSinceFrameCheck_ >= kOpsPerFrameCheck) checkFrame();
    return {};
  }
  if (key->character != 0) return std::string(1, static_cast<char>(key->character));
  return std::string{'\0', static_cast<char>(key->scanCode)};
}

float Console::secondsSinceMidnight() {
  return static_cast<float>(platform_.secondsSinceMidnight());
}

std::string Console::dateText() {
  CalendarDate date = platform_.today();
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month % 100, date.day % 100,
                date.year % 10000);
  return text;
}

void Console::sleepFor(double seconds) {
  present();
  platform_.sleepFor(seconds);
}

void Console::present() {
  platform_.show(Frame{screen_, row_, column_, cursorVisible_, border_});
}

void Console::checkFrame() {
  opsSinceFrameCheck_ = 0;
  if (platform_.frameDue()) present();
}

}  // namespace cardvale
