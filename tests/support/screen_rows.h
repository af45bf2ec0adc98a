#pragma once
// Reading rows of the headless console's screen for golden comparisons.
#include <string>

#include "platform/screen.h"

namespace cardvale::testing {

// The 80 characters of a row (code page 437 bytes).
std::string rowText(const Screen& screen, int row);
// The row's text with trailing blanks removed.
std::string rowTrimmed(const Screen& screen, int row);
// The colours of a row as runs "fg/bg*count", e.g. "15/2*12 0/7*10 15/2*58".
std::string rowColors(const Screen& screen, int row);
// The colours of one cell as "fg/bg".
std::string cellColor(const Screen& screen, int row, int column);

}  // namespace cardvale::testing
