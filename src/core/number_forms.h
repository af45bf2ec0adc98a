#pragma once
// The text forms of numbers: the print form with at most 7 (or 15) significant digits, and the
// picture templates "#,###" and "£##,###.##".
#include <string>
#include <string_view>

namespace cardvale {

// Sign position (blank or "-") and the digits, from the exact value of the float; nothing after.
// digits is 7 or 15. A value that is not finite raises RunError 6.
std::string formatNumber(float value, int digits);
// formatNumber(value, 7), for texts that are built rather than printed.
std::string numberText(float value);
// A number as a sentence says it: the print form without its sign blank ("95", "7.5", "-5").
std::string numberWords(float value);
// The number laid out by a picture template such as "#,###" or "£##,###.##" (in code page 437).
std::string formatUsing(std::string_view pictureTemplate, float value);
// Writes formatNumber(value, digits) into out, which must hold at least 32 characters, and
// returns its length: the form without a string, for printing.
int writePrintForm(char* out, float value, int digits);

}  // namespace cardvale
