#pragma once
// Turns frames of the 25x80 grid into the bytes that bring an ANSI terminal up to date: only the
// cells that changed since the frame before, colour codes only where the colour changes.
#include <string>

#include "platform/screen.h"

namespace cardvale {

class FrameEncoder {
 public:
  // The bytes from what the terminal shows to the frame, of which the top `visibleRows` rows
  // (24 or 25) fit; empty when nothing changed.
  std::string encode(const Frame& frame, int visibleRows);
  // The terminal's content is no longer known (first frame, resize, resume): repaint in full next.
  void forget() { known_ = false; }
  // The page shown instead of the grid while the window is too small for it; forgets the grid.
  std::string encodeTooSmall(int rows, int columns);
  // An empty screen, for when the window has grown to fit before the game's first frame.
  std::string encodeBlank();

 private:
  void moveTo(std::string& out, int row, int column);
  void rewriteGap(std::string& out, const Screen& screen, int row, int column);
  void setColors(std::string& out, const ScreenCell& cell);

  bool known_ = false;
  Screen shown_{};
  int border_ = 0;
  int visibleRows_ = 0;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  bool cursorPlaced_ = false;
  // Where the terminal's cursor stands and which colours it writes with, while encoding.
  int atRow_ = 0;
  int atColumn_ = 0;  // 0: not known
  int foreground_ = -1;
  int background_ = -1;
};

}  // namespace cardvale
