#include "ui/console.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdio>
#include <cstring>

#include "core/line_parsing.h"
#include "core/run_error.h"

namespace cardvale {

namespace {

constexpr std::size_t kMaxLineLength = 255;

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;

// Writes the characters into consecutive cells in the given colours; the cell after the last
// must exist, before the end of the grid's cells. Where the byte order allows it, each cell goes in
// as one four-byte store whose last byte the next cell overwrites, and the byte after the last cell
// is put back. Inline in both callers: its set-up is much of the cost of a short item.
[[gnu::always_inline]] inline void fillCells(ScreenCell* cells,
                                             [[maybe_unused]] const ScreenCell* end,
                                             std::string_view text, std::uint8_t foreground,
                                             std::uint8_t background) {
  static_assert(sizeof(ScreenCell) == 3, "a cell is its character and two colour bytes");
  assert(cells + text.size() < end);
  auto* out = reinterpret_cast<std::uint8_t*>(cells);
  const auto* in = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t count = text.size();
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint32_t colors = std::uint32_t{foreground} << 8 | std::uint32_t{background} << 16;
    const std::uint8_t after = out[3 * count];
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
      const std::uint32_t first = colors | in[i];
      const std::uint32_t second = colors | in[i + 1];
      std::memcpy(out + 3 * i, &first, sizeof first);
      std::memcpy(out + 3 * i + 3, &second, sizeof second);
    }
    if (i < count) {
      const std::uint32_t last = colors | in[i];
      std::memcpy(out + 3 * i, &last, sizeof last);
    }
    out[3 * count] = after;
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      out[3 * i] = in[i];
      out[3 * i + 1] = foreground;
      out[3 * i + 2] = background;
    }
  }
}

}  // namespace

Console::Console(Platform& platform, Display display)
    : platform_(platform), shown_(display == Display::Shown), narrator_(platform.narrator()) {}

void Console::setTextMode() {
  if (textMode_) return;
  textMode_ = true;
  foreground_ = 7;
  background_ = 0;
  border_ = 0;
  clearScreen();
}

void Console::clearScreen() {
  if (!shown_) {
    row_ = 1;
    column_ = 1;
    wrapPending_ = false;
    noteOutput();
    return;
  }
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
  focusRow_ = 0;
  noteOutput();
}

void Console::printItem(const char* characters, std::size_t length) {
  // Unseen, an item only counts as output, so that the polls between items stay apart.
  if (!shown_) {
    noteOutput();
    return;
  }
  // An item that ends before column 80, with no scroll owed, is written straight into its row:
  // the fit rule cannot move it and none of its characters wraps.
  if (!wrapPending_ && length <= static_cast<std::size_t>(kColumns - column_)) {
    fillRow(characters, length);
    return;
  }
  printTextAcrossRows(std::string_view(characters, length));
}

void Console::printTextAcrossRows(std::string_view text) {
  // Fit rule: an item that would not end on this row starts on the next one, unless it is
  // longer than a row anyway.
  if (text.size() <= static_cast<std::size_t>(kColumns) &&
      column_ + static_cast<int>(text.size()) - 1 > kColumns) {
    endLine();
  }
  // Row by row: the part of the item that reaches column 80 wraps the cursor as its last
  // character would.
  while (!text.empty()) {
    // A scroll owed by the item's last character waits for the next output.
    performPendingScroll();
    const int columnsLeft = kColumns - column_ + 1;
    const auto room = static_cast<std::size_t>(columnsLeft);
    if (text.size() < room) {
      fillRow(text.data(), text.size());
      return;
    }
    // The rest of the row; on row 25 its last cell is the last of the screen, with none after.
    ScreenCell* cell = &screen_.at(row_, column_);
    const auto foreground = static_cast<std::uint8_t>(foreground_);
    const auto background = static_cast<std::uint8_t>(background_);
    const std::size_t filled = row_ < kRows ? room : room - 1;
    fillCells(cell, screen_.cells.data() + screen_.cells.size(), text.substr(0, filled), foreground,
              background);
    if (filled < room) {
      cell[filled] = ScreenCell{static_cast<std::uint8_t>(text[filled]), foreground, background};
    }
    text.remove_prefix(room);
    column_ = 1;
    if (row_ < kScrollBottom) {
      ++row_;
    } else {
      row_ = kScrollBottom;
      wrapPending_ = true;
    }
  }
  noteOutput();
}

// Writes an item that ends before column 80 into the cursor's row and moves the cursor after it.
void Console::fillRow(const char* characters, std::size_t length) {
  // One character (a suit, a blank) is one cell.
  if (length == 1) {
    screen_.at(row_, column_) =
        ScreenCell{static_cast<std::uint8_t>(characters[0]), static_cast<std::uint8_t>(foreground_),
                   static_cast<std::uint8_t>(background_)};
    ++column_;
    noteOutput();
    return;
  }
  fillCells(&screen_.at(row_, column_), screen_.cells.data() + screen_.cells.size(),
            std::string_view(characters, length), static_cast<std::uint8_t>(foreground_),
            static_cast<std::uint8_t>(background_));
  column_ += static_cast<int>(length);
  noteOutput();
}

void Console::printBlanks(int n) {
  checkRange(n, kColumns - 1);
  if (!shown_) {
    noteOutput();
    return;
  }
  for (int i = 0; i < n; ++i) {
    putCharacter(' ');
    if (wrapPending_ && i + 1 < n) performPendingScroll();
  }
  noteOutput();
}

void Console::endLineScrolling() {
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
  // The typing cursor, shown, stands at the question now.
  cursorVisible_ = true;
  focusRow_ = 0;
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
        if (narrator_) narrator_->erased();
      }
    } else if (key->character == kEscape) {
      while (!line.empty()) {
        line.pop_back();
        eraseBack();
        if (narrator_) narrator_->erased();
      }
    } else if (key->character != 0 && line.size() < kMaxLineLength) {
      line.push_back(static_cast<char>(key->character));
      putCharacter(static_cast<char>(key->character));
      if (narrator_) narrator_->typed(static_cast<char>(key->character));
    }
  }
  cursorVisible_ = false;
  if (narrator_) narrator_->entered();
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
    presentWaiting();
    platform_.waitForKey();
    key = platform_.takeKey();
  }
  lastPollEmpty_ = !key;
  // While the game runs without waiting it polls for keys between its steps; there the display
  // is brought up to date at the platform's frame rate.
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

void Console::presentWaiting() {
  if (focusRow_ == 0) {
    present();
    return;
  }
  Frame frame{screen_, focusRow_, focusColumn_, false, border_};
  frame.cursorParked = true;
  platform_.show(frame);
}

namespace {

// The text without the blanks around it.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void Console::say(std::string_view line) {
  if (narrator_) narrator_->say(trimmed(line));
}

void Console::refuse(std::string_view rule) {
  if (narrator_) narrator_->say("Refused: the answer must be " + std::string(trimmed(rule)) + ".");
}

void Console::ask(const Question& question) {
  if (!isLineAnswer(question.kind)) {
    // The cursor is at the end of the question just printed, or past it by its trailing blanks.
    const std::size_t end = question.text.find_last_not_of(' ');
    const int blanks =
        static_cast<int>(question.text.size() - (end == std::string_view::npos ? 0 : end + 1));
    focusRow_ = row_;
    focusColumn_ = std::clamp(column_ - blanks, 1, kColumns);
  }
  if (narrator_) {
    narrator_->ask(Question{trimmed(question.text), question.kind, trimmed(question.answers)});
  }
}

void Console::checkFrame() {
  opsSinceFrameCheck_ = 0;
  if (platform_.frameDue()) present();
}

}  // namespace cardvale
