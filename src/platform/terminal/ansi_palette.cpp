#include "platform/terminal/ansi_palette.h"

namespace cardvale {

namespace {
// PC order: black, blue, green, cyan, red, magenta, brown, grey; ANSI swaps blue/red, cyan/brown.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

int foregroundSgr(int pcColor) {
  return (pcColor & 8 ? 90 : 30) + kAnsiOfPc[pcColor & 7];
}

int backgroundSgr(int pcColor) {
  return (pcColor & 8 ? 100 : 40) + kAnsiOfPc[pcColor & 7];
}

}  // namespace cardvale
