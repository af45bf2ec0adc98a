/*
 * Compares rows of a drawn screen with the rows a test expects, and records those that differ as
 * lines of JSON. expectRows drives the work: a mismatch in text or colours is reported as a
 * non-fatal failure, so the remaining rows are still checked, and the row goes to noteRenewal when
 * the environment names a folder. goldenText turns the screen's code page bytes back into UTF-8
 * for both the message and the record, with the old text deciding which blanks are marked.
 */
#include "support/golden_rows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/cp437_table.h"
#include "core/cp437_text.h"
#include "support/cp437_text.h"
#include "support/screen_rows.h"

namespace cardvale::testing {

namespace {

// Said with each row that differs.
constexpr char kRenewal[] =
    "\n(if the screen was meant to change: make golden-update renews the row)";

// Points must lie below 0x10000, as three bytes is the longest form written. For example 0xa3 (£)
// gives 0xc0 | 2 and 0x80 | 0x23, the bytes c2 a3.
void appendUtf8(std::string& text, char32_t point) {
  if (point < 0x80) {
    text.push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    text.push_back(static_cast<char>(0xc0 | (point >> 6)));
    text.push_back(static_cast<char>(0x80 | (point & 0x3f)));
  } else {
    text.push_back(static_cast<char>(0xe0 | (point >> 12)));
    text.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3f)));
    text.push_back(static_cast<char>(0x80 | (point & 0x3f)));
  }
}

// The characters of a written text, one a column.
std::vector<char32_t> columnsOf(std::string_view utf8) {
  std::vector<char32_t> points;
  // decode moves i past the character it reads, which is what ends the loop.
  std::size_t i = 0;
  while (i < utf8.size()) points.push_back(cp437_text::decode(utf8.data(), i));
  return points;
}

// A JSON string: the texts are UTF-8 already, so only quotes, backslashes and controls change.
std::string json(std::string_view text) {
  std::string quoted = "\"";
  // The control test below casts to unsigned char because bytes of UTF-8 sequences are negative
  // where char is signed and would pass for controls.
  for (char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Writes the row as the screen draws it into the renewal folder, a file for each test program.
void noteRenewal(const std::string& folder, const std::string& source, const GoldenRow& row,
                 const std::string& text, const std::string& colors) {
  // The stream is opened anew for each row, so append mode keeps the rows noted earlier; the
  // process id keeps test programs running side by side out of each other's file.
  std::ofstream out(folder + "/golden-" + std::to_string(::getpid()) + ".jsonl", std::ios::app);
  // A row without colours gets JSON null for both the old and the new ones, and its null pointer
  // never reaches json.
  const bool compared = row.colors != nullptr;
  out << "{\"source\": " << json(source) << ", \"row\": " << row.row
      << ", \"text\": " << json(row.text)
      << ", \"colors\": " << (compared ? json(row.colors) : "null")
      << ", \"newText\": " << json(text)
      << ", \"newColors\": " << (compared ? json(colors) : "null") << "}\n";
  if (!out) ADD_FAILURE() << "cannot write the renewal of row " << row.row << " into " << folder;
}

}  // namespace

std::string goldenText(const Screen& screen, int row, std::string_view written) {
  const std::vector<char32_t> before = columnsOf(written);
  const std::string trimmed = rowTrimmed(screen, row);
  std::string text;
  // Trailing blanks are already gone, so a wholly blank row gives an empty text. With "·A ·B"
  // written and " A  C" drawn, columns 0 and 3 are marked again and the result is "·A ·C".
  for (std::size_t column = 0; column < trimmed.size(); ++column) {
    const auto code = static_cast<unsigned char>(trimmed[column]);
    // The written text may be shorter than the drawn row, so the bound is tested before the
    // lookup.
    const bool visible = column < before.size() && before[column] == kVisibleBlank;
    if (code == ' ' && (column == 0 || visible)) {
      appendUtf8(text, kVisibleBlank);
    } else {
      appendUtf8(text, kCp437Glyphs[code]);
    }
  }
  return text;
}

void expectRows(const Screen& screen, std::initializer_list<GoldenRow> rows,
                const std::string& source) {
  const char* folder = std::getenv(kGoldenUpdateVariable);
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Outside a running test there is no test info, and the source stays empty unless the caller
  // gave one.
  const std::string file = !source.empty() ? source : test != nullptr ? test->file() : "";
  for (const GoldenRow& r : rows) {
    const std::string colors = rowColors(screen, r.row);
    const bool sameText = rowText(screen, r.row) == screenRow(r.text);
    // The null test comes first, since comparing a string with a null pointer is undefined.
    const bool sameColors = r.colors == nullptr || colors == r.colors;
    if (!sameText) {
      ADD_FAILURE() << "row " << r.row << " draws \"" << goldenText(screen, r.row, r.text)
                    << "\" where the test has \"" << r.text << "\"" << kRenewal;
    }
    if (!sameColors) {
      ADD_FAILURE() << "row " << r.row << " has the colours \"" << colors
                    << "\" where the test has \"" << r.colors << "\"" << kRenewal;
    }
    // A variable that is set but empty counts as unset.
    if ((!sameText || !sameColors) && folder != nullptr && *folder != '\0') {
      // When only the colours differ, the text is recorded just as the test wrote it, so its own
      // choice of marked blanks is kept.
      noteRenewal(folder, file, r, sameText ? r.text : goldenText(screen, r.row, r.text), colors);
    }
  }
}

}  // namespace cardvale::testing
