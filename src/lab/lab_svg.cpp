/*
 * Draws the lab's results as one SVG document, built up as a string. labSvg paints the cloth and
 * heading, then gives each strategy a section with a line of figures, a histogram of final chips
 * and a panel of sample games. Each panel takes a Plot from plotIn, sets its value ranges, has
 * frame draw the face and axes, and then adds its data. That order matters: SVG paints later
 * elements over earlier ones, and frame and the data must use the same ranges.
 */
#include "lab/lab_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/colors.h"

namespace cardvale {

namespace {

// Sizes are in the drawing's own units. Two panels of 440 with a margin of 26 at each side leave a
// gap of 28 between them. Changing one of these widths changes that gap.
constexpr double kWidth = 960;
constexpr double kHeading = 56;
// Panels begin 44 below a section's top and are 250 high, which leaves 36 before the next section.
constexpr double kSectionHeight = 330;
constexpr double kPanelWidth = 440;
constexpr double kPanelHeight = 250;
constexpr double kMargin = 26;
// Room inside a panel for the axes' numbers and names.
constexpr double kLeftRoom = 62;
constexpr double kBottomRoom = 40;
constexpr double kTopRoom = 26;
constexpr double kRightRoom = 14;
// A target for roundStep, not an exact count: rounding the width up can give fewer bins, and the
// extra bin for the highest value can give more.
constexpr int kHistogramBins = 24;

// The table's colours: white writing on the green cloth, the panels the grey of a card's face
// with black writing, bars in the banner's red, and the sample games in the card colours.
const char* const kCloth = color::kRgb[color::kGreen.number()];
const char* const kWriting = color::kRgb[color::kWhite.number()];
const char* const kFace = color::kRgb[color::kLightGray.number()];
const char* const kInk = color::kRgb[color::kBlack.number()];
const char* const kBar = color::kRgb[color::kRed.number()];
const char* const kGuide = color::kRgb[color::kDarkGray.number()];
// samplesPanel goes round this list again from the sixth game on.
const Color kSampleColors[] = {color::kBlue, color::kRed, color::kBlack, color::kMagenta,
                               color::kBrown};

// Serves both coordinates and labels: one decimal, with a trailing ".0" dropped, so 12.34 becomes
// "12.3" and 12 stays "12".
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string out = text;
  if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
  return out;
}

// Makes words fit to stand between tags. Quotes pass unchanged, so the result is not meant for
// attribute values.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

// y is the baseline of the writing, not its top. Only the words are escaped; fill, anchor and
// weight go into the attributes as they are.
std::string text(double x, double y, const std::string& words, const char* fill, int size,
                 const char* anchor = "start", const char* weight = "normal") {
  return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" fill=\"" + fill +
         "\" font-size=\"" + std::to_string(size) + "\" text-anchor=\"" + anchor +
         "\" font-weight=\"" + weight + "\">" + escaped(words) + "</text>\n";
}

std::string line(double x0, double y0, double x1, double y1, const char* stroke, double width,
                 const char* dash = nullptr) {
  std::string out = "<line x1=\"" + number(x0) + "\" y1=\"" + number(y0) + "\" x2=\"" + number(x1) +
                    "\" y2=\"" + number(y1) + "\" stroke=\"" + stroke + "\" stroke-width=\"" +
                    number(width) + "\"";
  if (dash != nullptr) out += std::string(" stroke-dasharray=\"") + dash + "\"";
  return out + "/>\n";
}

std::string rect(double x, double y, double w, double h, const char* fill) {
  return "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(w) +
         "\" height=\"" + number(h) + "\" fill=\"" + fill + "\"/>\n";
}

// A panel's plotting area and the values its edges stand for.
struct Plot {
  double left, top, width, height;
  double xLow, xHigh, yLow, yHigh;
  // xHigh must differ from xLow, and yHigh from yLow, or the scaling divides by zero.
  double x(double value) const { return left + width * (value - xLow) / (xHigh - xLow); }
  // SVG's y grows downwards, so the fraction is turned over: yLow falls on the bottom edge and
  // yHigh on the top.
  double y(double value) const { return top + height * (1 - (value - yLow) / (yHigh - yLow)); }
};

// The panel's face, its title, the axes with round ticks and their names.
std::string frame(const Plot& p, double panelLeft, double panelTop, const std::string& title,
                  const std::string& xName, const std::string& yName, bool xPounds, bool yPounds) {
  std::string out = rect(panelLeft, panelTop, kPanelWidth, kPanelHeight, kFace);
  out += text(panelLeft + 10, panelTop + 18, title, kInk, 14, "start", "bold");
  const double xStep = roundStep(p.xHigh - p.xLow, 6);
  // Ticks start at the first multiple of the step inside the range. The 1e-9 keeps a last tick
  // that repeated addition has carried just past the end. For 50 hands the step is 10 and the
  // ticks run from 0 to 50.
  for (double v = std::ceil(p.xLow / xStep) * xStep; v <= p.xHigh + 1e-9; v += xStep) {
    out += line(p.x(v), p.top + p.height, p.x(v), p.top + p.height + 5, kInk, 1);
    out +=
        text(p.x(v), p.top + p.height + 18, (xPounds ? "£" : "") + number(v), kInk, 12, "middle");
  }
  const double yStep = roundStep(p.yHigh - p.yLow, 5);
  // An upper end of 108 gives a step of 25, so the guides stand at 0, 25, 50, 75 and 100.
  for (double v = std::ceil(p.yLow / yStep) * yStep; v <= p.yHigh + 1e-9; v += yStep) {
    out += line(p.left, p.y(v), p.left + p.width, p.y(v), kGuide, 0.5, "2 3");
    out += text(p.left - 6, p.y(v) + 4, (yPounds ? "£" : "") + number(v), kInk, 12, "end");
  }
  // The axes come after the dotted guides so that they lie over them.
  out += line(p.left, p.top + p.height, p.left + p.width, p.top + p.height, kInk, 1.2);
  out += line(p.left, p.top, p.left, p.top + p.height, kInk, 1.2);
  out += text(p.left + p.width / 2, p.top + p.height + 34, xName, kInk, 12, "middle");
  // Written out here because text() has no transform. The rotation is about the name's own anchor
  // point, so the name turns in place and stays centred on the axis.
  out += "<text x=\"" + number(panelLeft + 14) + "\" y=\"" + number(p.top + p.height / 2) +
         "\" fill=\"" + kInk +
         "\" font-size=\"12\" text-anchor=\"middle\" transform=\"rotate(-90 " +
         number(panelLeft + 14) + " " + number(p.top + p.height / 2) + ")\">" + escaped(yName) +
         "</text>\n";
  return out;
}

Plot plotIn(double panelLeft, double panelTop) {
  // For a panel at 26 across, the plot starts at 88 and is 364 wide and 184 high. The ranges of 0
  // to 1 are only a start that keeps the scaling defined until the panel sets its own.
  return Plot{panelLeft + kLeftRoom,
              panelTop + kTopRoom,
              kPanelWidth - kLeftRoom - kRightRoom,
              kPanelHeight - kTopRoom - kBottomRoom,
              0,
              1,
              0,
              1};
}

std::string histogramPanel(const std::vector<StrategyResults>& strategies, std::size_t i,
                           double left, double top) {
  std::vector<const std::vector<GameResult>*> runs;
  runs.reserve(strategies.size());
  // Pointers spare a copy of every game; they stay valid because strategies outlives this call.
  for (const StrategyResults& s : strategies) runs.push_back(&s.run.games);
  const Histogram h = finalChipsHistogram(runs, i, kHistogramBins);
  // Every strategy's histogram has the same bands and the same scale of games, so that the
  // panels compare at a glance.
  std::uint64_t most = 0;
  for (std::size_t other = 0; other < runs.size(); ++other) {
    const Histogram o = finalChipsHistogram(runs, other, kHistogramBins);
    // finalChipsHistogram returns at least one bin, so max_element has something to point at.
    most = std::max(most, *std::max_element(o.counts.begin(), o.counts.end()));
  }
  Plot p = plotIn(left, top);
  p.xLow = h.low;
  // The right edge of the last bin: 25 bins of 20 from 0 end at 500.
  p.xHigh = h.low + h.width * static_cast<double>(h.counts.size());
  // At least one game is assumed so that the scale has height, and 8% is added to keep the tallest
  // bar off the top.
  p.yHigh = static_cast<double>(std::max<std::uint64_t>(most, 1)) * 1.08;
  std::string out =
      frame(p, left, top, "Final chips of " + groupedCount(strategies[i].summary.games) + " games",
            "chips at the end of the game", "games", true, false);
  for (std::size_t bin = 0; bin < h.counts.size(); ++bin) {
    if (h.counts[bin] == 0) continue;
    const double from = h.low + static_cast<double>(bin) * h.width;
    // Half a unit off each side leaves a gap of one between neighbouring bars; the minimum width
    // below keeps very narrow ones visible.
    const double x0 = p.x(from) + 0.5;
    const double x1 = p.x(from + h.width) - 0.5;
    const double y = p.y(static_cast<double>(h.counts[bin]));
    out += rect(x0, y, std::max(1.0, x1 - x0), p.top + p.height - y, kBar);
  }
  const double brought = strategies[i].start.startChips;
  out += line(p.x(brought), p.top, p.x(brought), p.top + p.height, kInk, 1.2, "5 3");
  out += text(p.x(brought) + 4, p.top + 12, "brought " + pounds(brought, 0 + 2), kInk, 11);
  return out;
}

std::string samplesPanel(const StrategyResults& s, double left, double top) {
  Plot p = plotIn(left, top);
  // Starting at 1 keeps the x range from being empty when there are no samples or no hand was
  // played.
  double hands = 1;
  double highest = s.start.startChips;
  for (const std::vector<float>& chips : s.run.sampleChips) {
    // The first entry is the chips brought, before any hand, so there is one hand fewer than
    // entries. runStrategy always stores that entry, which keeps the size above zero.
    hands = std::max(hands, static_cast<double>(chips.size() - 1));
    for (float c : chips) highest = std::max(highest, static_cast<double>(c));
  }
  const double walkAway = s.start.strategy.walkAwayLevel;
  // A level far above the curves would squash them flat. With a highest point of 300, a level of
  // 1000 is drawn and one of 1500 is left out.
  const bool walkAwayShown = walkAway <= 4 * highest;
  // Stretches the scale so that the walk-away line falls inside the plot.
  if (walkAwayShown) highest = std::max(highest, walkAway);
  p.xHigh = hands;
  p.yLow = 0;
  for (const std::vector<float>& chips : s.run.sampleChips) {
    // The axis starts at 0 unless a game's chips went negative, in which case it reaches down to
    // the lowest.
    for (float c : chips) p.yLow = std::min(p.yLow, static_cast<double>(c));
  }
  p.yHigh = highest * 1.08;
  std::string out =
      frame(p, left, top, "Chips of " + std::to_string(s.run.sampleChips.size()) + " sample games",
            "hand", "chips", false, true);
  if (walkAwayShown) {
    out += line(p.left, p.y(walkAway), p.left + p.width, p.y(walkAway), kInk, 1, "5 3");
    out += text(p.left + p.width - 4, p.y(walkAway) - 4, "walk away " + pounds(walkAway, 2), kInk,
                11, "end");
  }
  for (std::size_t g = 0; g < s.run.sampleChips.size(); ++g) {
    const std::vector<float>& chips = s.run.sampleChips[g];
    const char* stroke = color::kRgb[kSampleColors[g % std::size(kSampleColors)].number()];
    std::string points;
    for (std::size_t hand = 0; hand < chips.size(); ++hand) {
      // Entry 0 lies on the left axis, and each later entry is the chips after that hand.
      points += number(p.x(static_cast<double>(hand))) + "," + number(p.y(chips[hand])) + " ";
    }
    out += "<polyline fill=\"none\" stroke=\"" + std::string(stroke) +
           "\" stroke-width=\"1.6\" points=\"" + points + "\"/>\n";
    // Each game is named where it ended.
    const double endX = p.x(static_cast<double>(chips.size() - 1));
    const double endY = p.y(chips.back());
    out += "<circle cx=\"" + number(endX) + "\" cy=\"" + number(endY) + "\" r=\"3\" fill=\"" +
           stroke + "\"/>\n";
  }
  return out;
}

}  // namespace

std::string labSvg(const RunFacts& facts, const std::vector<StrategyResults>& strategies) {
  // The drawing grows with the number of strategies: two need 56 + 660 + 10 = 726.
  const double height = kHeading + kSectionHeight * static_cast<double>(strategies.size()) + 10;
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(kWidth) +
                    "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(kWidth) + " " +
                    number(height) +
                    "\" font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\">\n";
  // Must come first, as it covers the whole drawing.
  out += rect(0, 0, kWidth, height, kCloth);
  out += text(kMargin, 30, "Cardvale strategy lab", kWriting, 20, "start", "bold");
  out += text(kMargin, 48,
              groupedCount(static_cast<double>(facts.games)) + " games of each strategy, " +
                  pounds(facts.chips, 2) + " of chips, " + pounds(facts.stake, 2) +
                  " a hand, seed " + std::to_string(facts.seed),
              kWriting, 13);
  for (std::size_t i = 0; i < strategies.size(); ++i) {
    const StrategyResults& s = strategies[i];
    const double top = kHeading + kSectionHeight * static_cast<double>(i);
    const Estimate& perHand = s.summary.resultPerHand;
    out += text(kMargin, top + 28, s.name, kWriting, 16, "start", "bold");
    // The figures follow the name on the same line, allowing 10 units for each byte of it, about
    // the width of a monospace letter at size 16, and a gap of 8.
    out += text(kMargin + 8 + 10 * static_cast<double>(s.name.size()), top + 28,
                "result per hand " + pounds(perHand.mean, 3) + " ± " + pounds(perHand.margin, 3) +
                    ", per game " + pounds(s.summary.resultPerGame.mean, 2) + "; below £5 in " +
                    number(100 * s.summary.shareBelowMinimum) + "% of games",
                kWriting, 13);
    out += histogramPanel(strategies, i, kMargin, top + 44);
    // Placed from the right edge, at 960 - 26 - 440 = 494.
    out += samplesPanel(s, kWidth - kMargin - kPanelWidth, top + 44);
  }
  return out + "</svg>\n";
}

}  // namespace cardvale
