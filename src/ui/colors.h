#pragma once
// The sixteen colours of the PC's text screen by their numbers, as the console takes them; the
// first eight are also the backgrounds and borders.
#include "platform/text_look.h"

namespace cardvale::color {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGray = 7;
inline constexpr int kDarkGray = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

// How each colour looks: the exact RGB of the VGA text palette, as "#rrggbb", by number.
inline constexpr const PaletteTexts& kRgb = kVgaPaletteTexts;

}  // namespace cardvale::color
