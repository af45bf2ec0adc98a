#pragma once
// Golden screens: rows of the headless console's screen against the rows a test writes, text and
// colours, and renewed from what the game draws now when a contributor asks (make golden-update).
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace cardvale::testing {

// A row as a golden test writes it: its number, its text in UTF-8 with the code page's glyphs
// (· for a blank that must show; the blanks at its end are left out) and its colour runs as
// rowColors gives them ("10/2*70 15/2*10"), or none where the row's colours are not compared.
struct GoldenRow {
  int row;
  const char* text;
  const char* colors = nullptr;
};

// The environment variable naming the folder where the rows that differ are written.
inline constexpr char kGoldenUpdateVariable[] = "CARDVALE_GOLDEN_UPDATE";

// Compares each row's text and colours with the screen's. Where CARDVALE_GOLDEN_UPDATE names a
// folder, a row that differs is also written there as the screen now draws it, with the source
// that holds the rows (the running test's file unless given), for tools/golden_update.py to
// write into that source.
void expectRows(const Screen& screen, std::initializer_list<GoldenRow> rows,
                const std::string& source = {});

// A row of the screen in a golden test's notation: glyphs in UTF-8, the blanks at its end left
// out, and · for its first blank and wherever the text it renews, `written`, had one.
std::string goldenText(const Screen& screen, int row, std::string_view written = {});

}  // namespace cardvale::testing
