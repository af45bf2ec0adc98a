#include "core/number_forms.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/run_error.h"

namespace cardvale {

namespace {

// The exact value of a float has at most this many significant digits kept before rounding.
constexpr int kExactDigits = 18;

// The magnitude of a finite, non-zero value as 18 significant digits d0.d1d2... times 10^exponent.
struct ExactDigits {
  char digits[kExactDigits];
  int exponent;
};

// Takes the exact value to 18 significant digits (the C library rounds the double exactly).
ExactDigits exactDigits(float value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(static_cast<double>(value)));
  ExactDigits result{};
  // The form is d.ddddddddddddddddde[+-]xx.
  result.digits[0] = buffer[0];
  std::memcpy(result.digits + 1, buffer + 2, kExactDigits - 1);
  result.exponent = std::atoi(buffer + 2 + kExactDigits - 1 + 1);
  return result;
}

// The magnitude of value rounded half-up to the given decimals, as integer and fraction digits.
void roundToDecimals(float value, int decimals, std::string& integerPart, std::string& fraction) {
  integerPart.clear();
  const auto decimalCount = static_cast<std::size_t>(decimals);
  fraction.assign(decimalCount, '0');
  if (value == 0) {
    integerPart = "0";
    return;
  }
  ExactDigits exact = exactDigits(value);
  // Digits from 10^(exponent) down to 10^(-decimals): kept places, with one spare in front
  // for a carry.
  const int kept = exact.exponent + 1 + decimals;
  if (kept < 0) {
    integerPart = "0";
    return;
  }
  const auto keptCount = static_cast<std::size_t>(kept);
  std::string places(keptCount + 1, '0');
  for (std::size_t i = 0; i < keptCount && i < kExactDigits; ++i) places[i + 1] = exact.digits[i];
  if (keptCount < kExactDigits && exact.digits[keptCount] >= '5') {
    // The carry stops at the spare place in front at the latest, which is a 0.
    std::size_t i = keptCount;
    while (places[i] == '9') places[i--] = '0';
    ++places[i];
  }
  // places holds the whole number times 10^decimals; split off the decimals.
  if (places.size() < decimalCount + 1) {
    places.insert(0, decimalCount + 1 - places.size(), '0');
  }
  const std::size_t integerLength = places.size() - decimalCount;
  integerPart = places.substr(0, integerLength);
  fraction = places.substr(integerLength);
  std::size_t firstDigit = integerPart.find_first_not_of('0');
  integerPart = firstDigit == std::string::npos ? "0" : integerPart.substr(firstDigit);
}

// The digits of a value rounded to a print form's digits, the trailing zeros dropped: the value
// is D * 10^e, D the k digits, and exponent is the power of ten of the first.
struct RoundedDigits {
  char digits[kExactDigits + 1];
  int k;
  int e;
  int exponent;
};

RoundedDigits roundedDigits(float value, int digitCount) {
  ExactDigits exact = exactDigits(value);
  RoundedDigits rounded{};
  char* digits = rounded.digits;
  std::memcpy(digits, exact.digits, static_cast<std::size_t>(digitCount));
  int exponent = exact.exponent;  // power of ten of the first digit
  // A 5 or more in the first dropped digit rounds up, away from zero, with carry.
  if (exact.digits[digitCount] >= '5') {
    int i = digitCount - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits[0] = '1';
      for (int j = 1; j < digitCount; ++j) digits[j] = '0';
      ++exponent;
    }
  }
  int k = digitCount;
  while (k > 1 && digits[k - 1] == '0') --k;
  rounded.k = k;
  rounded.e = exponent - (k - 1);
  rounded.exponent = exponent;
  return rounded;
}

// A whole number of at most 7 digits, or one and a half, after the sign; the characters written.
int writeWholeOrHalf(char* out, float whole, bool half) {
  int length = 0;
  char reversed[8];
  int count = 0;
  for (long rest = static_cast<long>(whole); rest > 0; rest /= 10) {
    reversed[count++] = static_cast<char>('0' + rest % 10);
  }
  while (count > 0) out[length++] = reversed[--count];
  if (half) {
    out[length++] = '.';
    out[length++] = '5';
  }
  return length;
}

// The rounded digits after the sign, plainly where they fit in the print form's digits and as
// d.ddd E+x otherwise; the characters written.
int writeRounded(char* out, const RoundedDigits& rounded, int digitCount) {
  const char* digits = rounded.digits;
  const int k = rounded.k;
  const int e = rounded.e;
  const int exponent = rounded.exponent;
  int length = 0;
  // From here on every count of characters below is at least 0.
  const auto count = [](int characters) { return static_cast<std::size_t>(characters); };
  if (e >= 0 && k + e <= digitCount) {
    std::memcpy(out + length, digits, count(k));
    length += k;
    std::memset(out + length, '0', count(e));
    return length + e;
  }
  if (e < 0 && -e <= digitCount) {
    const int places = -e;
    if (places >= k) {
      // Below 1: the point, the zeros up to the first digit, then the digits.
      out[length++] = '.';
      std::memset(out + length, '0', count(places - k));
      length += places - k;
      std::memcpy(out + length, digits, count(k));
      return length + k;
    }
    std::memcpy(out + length, digits, count(k - places));
    length += k - places;
    out[length++] = '.';
    std::memcpy(out + length, digits + k - places, count(places));
    return length + places;
  }
  // Exponent form: d.ddd E+x.
  out[length++] = digits[0];
  if (k > 1) {
    out[length++] = '.';
    std::memcpy(out + length, digits + 1, count(k - 1));
    length += k - 1;
  }
  out[length++] = 'E';
  out[length++] = exponent < 0 ? '-' : '+';
  length += std::snprintf(out + length, 8, "%d", std::abs(exponent));
  return length;
}

}  // namespace

int writePrintForm(char* out, float value, int digitCount) {
  // The rounding reads the digit after the last kept one, of the exact digits held.
  assert((digitCount == 7 || digitCount == 15) && digitCount < kExactDigits);
  if (!std::isfinite(value)) raiseRunError(kBadNumber);
  int length = 0;
  out[length++] = value < 0 ? '-' : ' ';
  if (value == 0) {  // negative zero included
    out[length++] = '0';
    return length;
  }

  // A whole number of at most 7 digits is its own print form in both forms: no rounding, no
  // exponent; so is one and a half below 10^6, with its point and 5 (the chips after a
  // blackjack on an odd stake). They are written directly, which is most of the numbers the
  // game prints.
  const float magnitude = std::fabs(value);
  const float whole = std::trunc(magnitude);
  const bool half = magnitude - whole == 0.5f && magnitude < 1e6f;
  if ((magnitude < 1e7f && magnitude == whole) || half) {
    return length + writeWholeOrHalf(out + length, whole, half);
  }
  return length + writeRounded(out + length, roundedDigits(value, digitCount), digitCount);
}

std::string formatNumber(float value, int digits) {
  char buffer[40];
  int length = writePrintForm(buffer, value, digits);
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::string numberWords(float value) {
  std::string text = numberText(value);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string numberText(float value) {
  return formatNumber(value, 7);
}

std::string formatUsing(std::string_view pictureTemplate, float value) {
  if (!std::isfinite(value)) raiseRunError(kBadNumber);
  std::size_t position = pictureTemplate.find('#');
  if (position == std::string_view::npos) position = pictureTemplate.size();
  std::string result(pictureTemplate.substr(0, position));

  // The field: digit positions and commas before the point, then the point and its decimals.
  int positions = 0;
  bool thousands = false;
  while (position < pictureTemplate.size() &&
         (pictureTemplate[position] == '#' || pictureTemplate[position] == ',')) {
    if (pictureTemplate[position] == ',') thousands = true;
    ++positions;
    ++position;
  }
  bool point = false;
  int decimals = 0;
  if (position < pictureTemplate.size() && pictureTemplate[position] == '.') {
    point = true;
    ++position;
    while (position < pictureTemplate.size() && pictureTemplate[position] == '#') {
      ++decimals;
      ++position;
    }
  }

  std::string integerPart;
  std::string fraction;
  roundToDecimals(value, decimals, integerPart, fraction);

  std::string number;
  if (value < 0) number += '-';
  for (std::size_t i = 0; i < integerPart.size(); ++i) {
    if (thousands && i > 0 && (integerPart.size() - i) % 3 == 0) number += ',';
    number += integerPart[i];
  }
  const int needed = static_cast<int>(number.size());
  if (needed > positions) {
    result += '%';
  } else {
    result.append(static_cast<std::size_t>(positions - needed), ' ');
  }
  result += number;
  if (point) {
    result += '.';
    result += fraction;
  }
  // Whatever follows the field is copied as it stands.
  result += pictureTemplate.substr(position);
  return result;
}

}  // namespace cardvale
