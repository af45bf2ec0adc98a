#include "platform/terminal/frame_encoder.h"

#include <algorithm>

#include "platform/cp437_glyphs.h"
#include "platform/terminal/ansi_palette.h"
#include "platform/terminal/terminal_sequences.h"

namespace cardvale {

namespace {

using sequences::kBeginUpdate;
using sequences::kClearScreen;
using sequences::kControlIntroducer;
using sequences::kEndUpdate;
using sequences::kHideCursor;
using sequences::kResetColors;
using sequences::kShowCursor;

void appendNumber(std::string& out, int n) {
  out += std::to_string(n);
}

}  // namespace

// A cursor move costs bytes, so it is sent only where the next changed cell is not under it.
void FrameEncoder::moveTo(std::string& out, int row, int column) {
  if (row == atRow_ && column == atColumn_) return;
  // The short relative form needs a known column; after column 80 it is 0, so the next move is
  // absolute.
  if (row == atRow_ && atColumn_ != 0 && column > atColumn_) {
    out += kControlIntroducer;
    // A missing parameter counts as 1, so one step right is sent without a number.
    if (column - atColumn_ > 1) appendNumber(out, column - atColumn_);
    out += 'C';
  } else {
    out += kControlIntroducer;
    if (row != 1 || column != 1) appendNumber(out, row);
    if (column != 1) {
      out += ';';
      appendNumber(out, column);
    }
    out += 'H';
  }
  atRow_ = row;
  atColumn_ = column;
}

// Before a move forward along the row: when the unchanged cells skipped are in the colours the
// terminal writes with and take fewer bytes than the move, they are written again instead.
void FrameEncoder::rewriteGap(std::string& out, const Screen& screen, int row, int column) {
  if (row != atRow_ || atColumn_ == 0 || column <= atColumn_) return;
  const int gap = column - atColumn_;
  // Bytes of the relative move: introducer, digits and C. A gap of 3 costs 4, so three one-byte
  // characters are rewritten, while four tie and are skipped by a move.
  const std::size_t moveBytes = gap == 1 ? 3 : gap < 10 ? 4 : 5;
  std::size_t bytes = 0;
  for (int c = atColumn_; c < column; ++c) {
    const ScreenCell& cell = screen.at(row, c);
    if (cell.foreground != foreground_ || cell.background != background_) return;
    bytes += cp437Utf8(cell.character).size();
    if (bytes >= moveBytes) return;
  }
  for (int c = atColumn_; c < column; ++c) out += cp437Utf8(screen.at(row, c).character);
  atColumn_ = column;
}

// Sends only the colours that differ from those the terminal writes with now.
void FrameEncoder::setColors(std::string& out, const ScreenCell& cell) {
  bool newForeground = cell.foreground != foreground_;
  bool newBackground = cell.background != background_;
  if (!newForeground && !newBackground) return;
  out += kControlIntroducer;
  // Bright yellow (14) on blue (1) gives 93;44 here.
  if (newForeground) appendNumber(out, foregroundSgr(cell.foreground));
  if (newForeground && newBackground) out += ';';
  if (newBackground) appendNumber(out, backgroundSgr(cell.background & 7));
  out += 'm';
  foreground_ = cell.foreground;
  background_ = cell.background;
}

std::string FrameEncoder::encode(const Frame& frame, int visibleRows) {
  visibleRows = std::clamp(visibleRows, 1, kRows);
  bool full = !known_ || frame.border != border_ || visibleRows != visibleRows_;
  int cursorRow = std::min(frame.cursorRow, visibleRows);
  // A parked cursor, hidden, is placed as a shown one is.
  const bool placed = frame.cursorVisible || frame.cursorParked;
  bool cursorSame = frame.cursorVisible == cursorVisible_ && placed == cursorPlaced_ &&
                    (!placed || (cursorRow == cursorRow_ && frame.cursorColumn == cursorColumn_));
  if (!full && cursorSame &&
      std::equal(frame.screen.cells.begin(), frame.screen.cells.begin() + visibleRows * kColumns,
                 shown_.cells.begin())) {
    return {};
  }

  std::string out = kBeginUpdate;
  if (full || cursorVisible_) out += kHideCursor;
  // The colours the terminal writes with are taken as unknown at the start of every frame.
  foreground_ = background_ = -1;
  atRow_ = atColumn_ = 0;
  if (full) {
    // Everything outside the grid takes the border colour.
    out += kControlIntroducer;
    appendNumber(out, foregroundSgr(7));
    out += ';';
    appendNumber(out, backgroundSgr(frame.border));
    out += 'm';
    out += kClearScreen;
    foreground_ = 7;
    background_ = frame.border;
  }
  for (int row = 1; row <= visibleRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const ScreenCell& cell = frame.screen.at(row, column);
      if (!full && cell == shown_.at(row, column)) continue;
      rewriteGap(out, frame.screen, row, column);
      moveTo(out, row, column);
      setColors(out, cell);
      out += cp437Utf8(cell.character);
      // With autowrap off the cursor sticks at column 80.
      atColumn_ = column < kColumns ? column + 1 : 0;
    }
  }
  if (placed) moveTo(out, cursorRow, frame.cursorColumn);
  if (frame.cursorVisible) out += kShowCursor;
  out += kEndUpdate;

  known_ = true;
  shown_ = frame.screen;
  border_ = frame.border;
  visibleRows_ = visibleRows;
  cursorRow_ = cursorRow;
  cursorColumn_ = frame.cursorColumn;
  cursorVisible_ = frame.cursorVisible;
  cursorPlaced_ = placed;
  return out;
}

std::string FrameEncoder::encodeTooSmall(int rows, int columns) {
  // This page overwrites the grid and hides the cursor, so the next encode must start afresh.
  known_ = false;
  cursorVisible_ = false;
  const std::string lines[] = {
      "Cardvale needs a window of at least 80 columns by 24 rows.",
      "This one has " + std::to_string(columns) + " by " + std::to_string(rows) + ".",
      "Please make it larger; the game waits.",
  };
  std::string out = kBeginUpdate;
  out += kHideCursor;
  out += kControlIntroducer;
  appendNumber(out, foregroundSgr(7));
  out += ';';
  appendNumber(out, backgroundSgr(0));
  out += 'm';
  out += kClearScreen;
  int row = 1;
  for (const std::string& line : lines) {
    if (row > rows) break;
    out += kControlIntroducer;
    appendNumber(out, row++);
    out += 'H';
    // Lines are cut to the window's width; the max keeps a negative width from turning into a huge
    // unsigned length.
    out += line.substr(0, static_cast<std::size_t>(std::max(columns, 0)));
  }
  out += kEndUpdate;
  return out;
}

std::string FrameEncoder::encodeBlank() {
  known_ = false;
  cursorVisible_ = false;
  // Colours are reset before the clear, so that the screen is not filled with the last background
  // used.
  return std::string(kBeginUpdate) + kHideCursor + kResetColors + kClearScreen + kEndUpdate;
}

}  // namespace cardvale
