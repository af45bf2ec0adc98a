#pragma once
// The text forms of numbers: the print form with at most 7 (or 15) significant digits, and the
// picture templates "#,###" and "£##,###.##".
#include <string>
#include <string_view>

namespace cardvale {

class Console;

// Sign position (blank or "-") and the digits, from the exact value of the float; nothing after.
// digits is 7 or 15. A value that is not finite raises RunError 6.
std::string formatNumber(float value, int digits);
// formatNumber(value, 7), for texts that are built rather than printed.
std::string numberText(float value);
// The number laid out by a picture template such as "#,###" or "\x9c##,###.##".
std::string formatUsing(std::string_view pictureTemplate, float value);
// Print formatNumber(value, 7) or (value, 15) followed by one blank, as one item.
void printNumber(Console& console, float value);
void printLongNumber(Console& console, float value);

}  // namespace cardvale
