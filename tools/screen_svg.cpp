#include "screen_svg.h"

#include <string_view>

#include "platform/cp437_glyphs.h"

namespace cardvale {

namespace {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kFrame = 8;
// The baseline of a glyph in its cell.
constexpr int kBaseline = 12;

constexpr const char* kVga[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// The cell's glyph as XML text; the markup characters are escaped.
void appendGlyph(std::string& out, std::uint8_t code) {
  switch (code) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    default:
      out += cp437Utf8(code);
  }
}

// Blanks, the no-break space and code 0 show only their background.
bool isBlank(std::uint8_t code) {
  return code == ' ' || code == 0 || code == 255;
}

}  // namespace

const char* vgaColor(int pcColor) {
  return kVga[pcColor & 15];
}

std::string screenSvg(const Screen& screen, int border, int rows) {
  const int width = kColumns * kCellWidth + 2 * kFrame;
  const int height = rows * kCellHeight + 2 * kFrame;
  std::string out;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
         " " + std::to_string(height) + "\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"" + std::string(vgaColor(border)) + "\"/>\n";
  // Backgrounds: one rectangle for each run of cells of the same background colour in a row.
  for (int row = 1; row <= rows; ++row) {
    int y = kFrame + (row - 1) * kCellHeight;
    for (int column = 1; column <= kColumns;) {
      int background = screen.at(row, column).background & 7;
      int end = column;
      while (end <= kColumns && (screen.at(row, end).background & 7) == background) ++end;
      out += "<rect x=\"" + std::to_string(kFrame + (column - 1) * kCellWidth) + "\" y=\"" +
             std::to_string(y) + "\" width=\"" + std::to_string((end - column) * kCellWidth) +
             "\" height=\"" + std::to_string(kCellHeight) + "\" fill=\"" + vgaColor(background) +
             "\"/>\n";
      column = end;
    }
  }
  // Glyphs: one text element for each run of non-blank cells of the same foreground colour, every
  // glyph placed at its own cell so that the grid holds whatever the font.
  out +=
      "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"15\" "
      "xml:space=\"preserve\">\n";
  for (int row = 1; row <= rows; ++row) {
    int y = kFrame + (row - 1) * kCellHeight + kBaseline;
    for (int column = 1; column <= kColumns;) {
      const ScreenCell& first = screen.at(row, column);
      if (isBlank(first.character)) {
        ++column;
        continue;
      }
      std::string xs;
      std::string glyphs;
      int end = column;
      for (; end <= kColumns; ++end) {
        const ScreenCell& cell = screen.at(row, end);
        if (isBlank(cell.character) || cell.foreground != first.foreground) break;
        if (!xs.empty()) xs += ' ';
        xs += std::to_string(kFrame + (end - 1) * kCellWidth);
        appendGlyph(glyphs, cell.character);
      }
      out += "<text x=\"" + xs + "\" y=\"" + std::to_string(y) + "\" fill=\"" +
             vgaColor(first.foreground) + "\">" + glyphs + "</text>\n";
      column = end;
    }
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace cardvale
