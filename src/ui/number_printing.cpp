#include "ui/number_printing.h"

#include <array>
#include <string_view>

#include "core/number_forms.h"
#include "ui/console.h"

namespace cardvale {

namespace {

// The items printed for the whole numbers 0 to 99, the card values and most hand numbers:
// the sign position, the digits and the blank.
struct SmallItem {
  char text[4];
  std::size_t length;
};
constexpr int kSmallItems = 100;
constexpr std::array<SmallItem, kSmallItems> kSmallItemTable = [] {
  std::array<SmallItem, kSmallItems> items{};
  for (std::size_t n = 0; n < kSmallItems; ++n) {
    SmallItem& item = items[n];
    item.text[item.length++] = ' ';
    if (n >= 10) item.text[item.length++] = static_cast<char>('0' + n / 10);
    item.text[item.length++] = static_cast<char>('0' + n % 10);
    item.text[item.length++] = ' ';
  }
  return items;
}();

// Prints the print form of value and one blank as one console item, without allocating.
void printForm(Console& console, float value, int digitCount) {
  if (value >= 0 && value < static_cast<float>(kSmallItems)) {
    const auto whole = static_cast<int>(value);
    if (static_cast<float>(whole) == value) {
      const SmallItem& item = kSmallItemTable[static_cast<std::size_t>(whole)];
      console.printText(std::string_view(item.text, item.length));
      return;
    }
  }
  char buffer[40];
  int length = writePrintForm(buffer, value, digitCount);
  buffer[length++] = ' ';
  console.printText(std::string_view(buffer, static_cast<std::size_t>(length)));
}

}  // namespace

void printNumber(Console& console, float value) {
  printForm(console, value, 7);
}

void printLongNumber(Console& console, float value) {
  printForm(console, value, 15);
}

}  // namespace cardvale
