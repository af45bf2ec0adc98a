#include "screen_svg.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/cp437_glyphs.h"
#include "platform/text_look.h"

namespace cardvale {

namespace {

constexpr int kFrame = 8;
constexpr int kBaseline = kGlyphBaseline;

// A rectangle in the picture's units, from (x0, y0) to (x1, y1).
struct Box {
  double x0, y0, x1, y1;
};

// A coordinate or a length in its shortest form: 8, 12.5.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Rectangles of one colour, drawn as one shape so that no seam shows where two of them meet.
class Shape {
 public:
  void add(const Box& box) { boxes_.push_back(box); }

  // Joins the rectangles that continue each other along a row, then those that continue each
  // other down a column; what still overlaps is joined by the shape's fill.
  std::string path() {
    merge(false);
    merge(true);
    std::string d;
    for (const Box& box : boxes_) {
      d += "M" + number(box.x0) + " " + number(box.y0) + "h" + number(box.x1 - box.x0) + "v" +
           number(box.y1 - box.y0) + "h" + number(box.x0 - box.x1) + "z";
    }
    return d;
  }

 private:
  // Along rows (down == false) or down columns: a rectangle that starts where the one before it
  // ends, or inside it, on the same band, becomes part of it.
  void merge(bool down) {
    auto key = [down](const Box& box) {
      return down ? std::tie(box.x0, box.x1, box.y0, box.y1)
                  : std::tie(box.y0, box.y1, box.x0, box.x1);
    };
    std::sort(boxes_.begin(), boxes_.end(),
              [&](const Box& a, const Box& b) { return key(a) < key(b); });
    std::vector<Box> merged;
    for (const Box& box : boxes_) {
      if (!merged.empty()) {
        Box& last = merged.back();
        if (down && last.x0 == box.x0 && last.x1 == box.x1 && box.y0 <= last.y1) {
          last.y1 = std::max(last.y1, box.y1);
          continue;
        }
        if (!down && last.y0 == box.y0 && last.y1 == box.y1 && box.x0 <= last.x1) {
          last.x1 = std::max(last.x1, box.x1);
          continue;
        }
      }
      merged.push_back(box);
    }
    boxes_ = std::move(merged);
  }

  std::vector<Box> boxes_;
};

// The lines of a box-drawing character, by the arm that leaves the cell's centre towards each
// side: 0 none, 1 a single line, 2 a double line. Codes 179 to 218, as "up down left right".
constexpr const char* kArms[40] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200",  // │┤╡╢╖╕╣║
    "0220", "2020", "2010", "1020", "0110", "1001", "1011", "0111",  // ╗╝╜╛┐└┴┬
    "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",  // ├─┼╞╟╚╔╩
    "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211",  // ╦╠═╬╧╨╤╥
    "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // ╙╘╒╓╫╪┘┌
};
constexpr std::uint8_t kFirstBoxCode = 179;
constexpr std::uint8_t kLastBoxCode = 218;

// Where the lines run in a cell: a single line along the middle, a double line two units to
// either side of it; every line one unit thick.
constexpr double kHalfLine = 0.5;
constexpr double kMiddleX = 4.5;
constexpr double kMiddleY = 7.5;
constexpr double kDoubleGap = 2;

bool isBoxDrawing(std::uint8_t code) {
  return code >= kFirstBoxCode && code <= kLastBoxCode;
}

// Adds the lines of the box-drawing character in the cell whose top left corner is (x, y). Each
// arm runs from the cell's side to where it meets the lines across it, so that lines join
// cell to cell and at corners and tees.
void addBoxLines(Shape& shape, std::uint8_t code, double x, double y) {
  const char* arms = kArms[code - kFirstBoxCode];
  const int up = arms[0] - '0';
  const int down = arms[1] - '0';
  const int left = arms[2] - '0';
  const int right = arms[3] - '0';
  const double w = kCellWidth;
  const double h = kCellHeight;
  // The two lines of a double line: before the middle and after it.
  const double xa = kMiddleX - kDoubleGap;
  const double xb = kMiddleX + kDoubleGap;
  const double ya = kMiddleY - kDoubleGap;
  const double yb = kMiddleY + kDoubleGap;
  const bool doubleAcross = left == 2 || right == 2;  // for the arms up and down
  const bool doubleAlong = up == 2 || down == 2;      // for the arms left and right
  auto vertical = [&](double lineX, double from, double to) {
    shape.add({x + lineX - kHalfLine, y + from, x + lineX + kHalfLine, y + to});
  };
  auto horizontal = [&](double lineY, double from, double to) {
    shape.add({x + from, y + lineY - kHalfLine, x + to, y + lineY + kHalfLine});
  };

  // A single arm ends in the middle, or at the double line across it: the near one when that
  // runs right through, the far one when it turns away.
  if (up == 1) {
    const double end = down == 1 || !doubleAcross ? kMiddleY : (left && right ? ya : yb);
    vertical(kMiddleX, 0, end + kHalfLine);
  }
  if (down == 1) {
    const double start = up == 1 || !doubleAcross ? kMiddleY : (left && right ? yb : ya);
    vertical(kMiddleX, start - kHalfLine, h);
  }
  if (left == 1) {
    const double end = right == 1 || !doubleAlong ? kMiddleX : (up && down ? xa : xb);
    horizontal(kMiddleY, 0, end + kHalfLine);
  }
  if (right == 1) {
    const double start = left == 1 || !doubleAlong ? kMiddleX : (up && down ? xb : xa);
    horizontal(kMiddleY, start - kHalfLine, w);
  }
  // Each line of a double arm ends at the middle where only single lines cross it; where a double
  // line crosses, it meets the line on its own side, or the far one when no arm goes that way.
  if (up == 2) {
    vertical(xa, 0, (doubleAcross ? (left ? ya : yb) : kMiddleY) + kHalfLine);
    vertical(xb, 0, (doubleAcross ? (right ? ya : yb) : kMiddleY) + kHalfLine);
  }
  if (down == 2) {
    vertical(xa, (doubleAcross ? (left ? yb : ya) : kMiddleY) - kHalfLine, h);
    vertical(xb, (doubleAcross ? (right ? yb : ya) : kMiddleY) - kHalfLine, h);
  }
  if (left == 2) {
    horizontal(ya, 0, (doubleAlong ? (up ? xa : xb) : kMiddleX) + kHalfLine);
    horizontal(yb, 0, (doubleAlong ? (down ? xa : xb) : kMiddleX) + kHalfLine);
  }
  if (right == 2) {
    horizontal(ya, (doubleAlong ? (up ? xb : xa) : kMiddleX) - kHalfLine, w);
    horizontal(yb, (doubleAlong ? (down ? xb : xa) : kMiddleX) - kHalfLine, w);
  }
}

// The part of the cell that a block character fills, and with what: the shades with a pattern of
// dots (a quarter, half or three quarters of the points set, as on the PC's screen), the full and
// half blocks solid. None for any other character.
enum class Fill { LightShade = 1, MediumShade = 2, DarkShade = 3, Solid = 4 };
struct Block {
  Box part;
  Fill fill;
};
std::optional<Block> blockOf(std::uint8_t code) {
  const double w = kCellWidth;
  const double h = kCellHeight;
  switch (code) {
    case 176:  // ░
      return Block{{0, 0, w, h}, Fill::LightShade};
    case 177:  // ▒
      return Block{{0, 0, w, h}, Fill::MediumShade};
    case 178:  // ▓
      return Block{{0, 0, w, h}, Fill::DarkShade};
    case 219:  // █
      return Block{{0, 0, w, h}, Fill::Solid};
    case 220:  // ▄
      return Block{{0, h / 2, w, h}, Fill::Solid};
    case 221:  // ▌
      return Block{{0, 0, w / 2, h}, Fill::Solid};
    case 222:  // ▐
      return Block{{w / 2, 0, w, h}, Fill::Solid};
    case 223:  // ▀
      return Block{{0, 0, w, h / 2}, Fill::Solid};
    default:
      return std::nullopt;
  }
}

// The shade's dots in the colour, on a tile of 2x2 units that repeats across the whole picture,
// so that neighbouring cells continue the pattern.
std::string shadePattern(const std::string& id, Fill fill, const char* color) {
  // The dots set in the tile, as rectangles x y width height.
  const char* dots = fill == Fill::LightShade    ? "0 0 1 1"
                     : fill == Fill::MediumShade ? "0 0 1 1,1 1 1 1"
                                                 : "0 0 2 1,0 1 1 1";
  std::string out =
      "<pattern id=\"" + id + "\" width=\"2\" height=\"2\" patternUnits=\"userSpaceOnUse\">";
  for (std::string_view rest = dots; !rest.empty();) {
    const std::size_t comma = rest.find(',');
    const std::string_view dot = rest.substr(0, comma);
    int x = 0, y = 0, width = 0, height = 0;
    std::sscanf(std::string(dot).c_str(), "%d %d %d %d", &x, &y, &width, &height);
    out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" + color +
           "\"/>";
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return out + "</pattern>\n";
}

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

// Blanks, the no-break space and code 0 show only their background; box-drawing characters and
// blocks are drawn as shapes, not as glyphs of a font.
bool isText(std::uint8_t code) {
  return code != ' ' && code != 0 && code != 255 && !isBoxDrawing(code) && !blockOf(code);
}

std::string cellX(int column) {
  return std::to_string(kFrame + (column - 1) * kCellWidth);
}

}  // namespace

const char* vgaColor(int pcColor) {
  return kVgaPaletteTexts[pcColor & 15];
}

namespace {

// The cells' backgrounds, blocks and box-drawing lines, as paths.
std::string cellShapes(const Screen& screen, int border, int rows) {
  std::string out;
  // Backgrounds and blocks fill whole cells or halves of them: with crisp edges, each pixel takes
  // one colour and no seam shows between neighbours. One shape for each colour (and density).
  std::map<int, Shape> backgrounds;
  std::map<std::pair<int, Fill>, Shape> blocks;
  std::map<int, Shape> lines;
  for (int row = 1; row <= rows; ++row) {
    const double y = kFrame + (row - 1) * kCellHeight;
    for (int column = 1; column <= kColumns; ++column) {
      const ScreenCell& cell = screen.at(row, column);
      const double x = kFrame + (column - 1) * kCellWidth;
      // The border's colour is already there.
      const int background = cell.background & 7;
      if (background != (border & 15)) {
        backgrounds[background].add({x, y, x + kCellWidth, y + kCellHeight});
      }
      if (std::optional<Block> block = blockOf(cell.character)) {
        const Box& part = block->part;
        blocks[{cell.foreground & 15, block->fill}].add(
            {x + part.x0, y + part.y0, x + part.x1, y + part.y1});
      } else if (isBoxDrawing(cell.character)) {
        addBoxLines(lines[cell.foreground & 15], cell.character, x, y);
      }
    }
  }
  out += "<g shape-rendering=\"crispEdges\">\n";
  for (auto& [color, shape] : backgrounds) {
    out += "<path fill=\"" + std::string(vgaColor(color)) + "\" d=\"" + shape.path() + "\"/>\n";
  }
  for (auto& [key, shape] : blocks) {
    const auto [color, fill] = key;
    if (fill == Fill::Solid) {
      out += "<path fill=\"" + std::string(vgaColor(color)) + "\" d=\"" + shape.path() + "\"/>\n";
    } else {
      const std::string id =
          "shade" + std::to_string(static_cast<int>(fill)) + "-" + std::to_string(color);
      out += shadePattern(id, fill, vgaColor(color));
      out += "<path fill=\"url(#" + id + ")\" d=\"" + shape.path() + "\"/>\n";
    }
  }
  out += "</g>\n";
  // Box-drawing lines run across their cells and on into the next, as one shape for each colour.
  for (auto& [color, shape] : lines) {
    out += "<path fill=\"" + std::string(vgaColor(color)) + "\" d=\"" + shape.path() + "\"/>\n";
  }
  return out;
}

// The cells' glyphs, as text elements.
std::string cellGlyphs(const Screen& screen, int rows) {
  std::string out;
  // Glyphs: one text element for each run of text cells of the same foreground colour, every
  // glyph placed at its own cell so that the grid holds whatever the font.
  out +=
      "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"15\" "
      "xml:space=\"preserve\">\n";
  for (int row = 1; row <= rows; ++row) {
    int y = kFrame + (row - 1) * kCellHeight + kBaseline;
    for (int column = 1; column <= kColumns;) {
      const ScreenCell& first = screen.at(row, column);
      if (!isText(first.character)) {
        ++column;
        continue;
      }
      std::string xs;
      std::string glyphs;
      int end = column;
      for (; end <= kColumns; ++end) {
        const ScreenCell& cell = screen.at(row, end);
        if (!isText(cell.character) || cell.foreground != first.foreground) break;
        if (!xs.empty()) xs += ' ';
        xs += cellX(end);
        appendGlyph(glyphs, cell.character);
      }
      out += "<text x=\"" + xs + "\" y=\"" + std::to_string(y) + "\" fill=\"" +
             vgaColor(first.foreground) + "\">" + glyphs + "</text>\n";
      column = end;
    }
  }
  out += "</g>\n";
  return out;
}

}  // namespace

std::string screenSvg(const Screen& screen, int border, int rows) {
  const int width = kColumns * kCellWidth + 2 * kFrame;
  const int height = rows * kCellHeight + 2 * kFrame;
  std::string out;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
         " " + std::to_string(height) + "\">\n";
  out += "<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" fill=\"" + vgaColor(border) + "\"/>\n";
  out += cellShapes(screen, border, rows);
  out += cellGlyphs(screen, rows);
  out += "</svg>\n";
  return out;
}

}  // namespace cardvale
