#pragma once
// The sixteen colours of the PC's text screen, as the console takes them. A colour is a type of
// its own, made from a number only through a check, so that no other number can stand in for
// one; the first eight are also the backgrounds and borders.
#include "core/run_error.h"
#include "platform/text_look.h"

namespace cardvale {

class Color {
 public:
  // A colour written in the code: a number outside 0 to 15 does not compile.
  consteval explicit Color(int number) : number_(number) {
    if (number < 0 || number > kLast) throw "a colour is numbered 0 to 15";
  }
  // A number that becomes a colour as the program runs: outside 0 to 15, RunError 5.
  static Color fromNumber(int number) {
    if (static_cast<unsigned>(number) > static_cast<unsigned>(kLast)) raiseRunError(kBadArgument);
    return Color{Checked{}, number};
  }

  constexpr int number() const { return number_; }
  friend constexpr bool operator==(Color, Color) = default;

 private:
  static constexpr int kLast = 15;
  struct Checked {};
  constexpr Color(Checked, int number) : number_(number) {}

  int number_;
};

namespace color {

inline constexpr Color kBlack{0};
inline constexpr Color kBlue{1};
inline constexpr Color kGreen{2};
inline constexpr Color kCyan{3};
inline constexpr Color kRed{4};
inline constexpr Color kMagenta{5};
inline constexpr Color kBrown{6};
inline constexpr Color kLightGray{7};
inline constexpr Color kDarkGray{8};
inline constexpr Color kLightBlue{9};
inline constexpr Color kLightGreen{10};
inline constexpr Color kLightCyan{11};
inline constexpr Color kLightRed{12};
inline constexpr Color kLightMagenta{13};
inline constexpr Color kYellow{14};
inline constexpr Color kWhite{15};

// How each colour looks: the exact RGB of the VGA text palette, as "#rrggbb", by number.
inline constexpr const PaletteTexts& kRgb = kVgaPaletteTexts;

}  // namespace color
}  // namespace cardvale
