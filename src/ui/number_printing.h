#pragma once
// Numbers printed on the console in their print form.
namespace cardvale {

class Console;

// Print formatNumber(value, 7) or (value, 15) followed by one blank, as one item.
void printNumber(Console& console, float value);
void printLongNumber(Console& console, float value);

}  // namespace cardvale
