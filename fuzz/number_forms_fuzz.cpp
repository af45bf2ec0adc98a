// formatNumber and formatUsing on every float bit pattern the fuzzer finds, against a slow exact
// reference: the float's whole decimal expansion from its mantissa and exponent, then the rounding
// rules of the print form and of the picture templates.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/number_forms.h"
#include "core/run_error.h"

namespace {

// A non-negative whole number as its decimal digits, most significant first.
struct Decimal {
  std::string digits = "0";

  // The carry left at the end may have several digits, so it goes in front lowest digit first: 12
  // puts in 2, then 1.
  void multiplyBy(int factor) {
    int carry = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
      int product = (digits[i] - '0') * factor + carry;
      digits[i] = static_cast<char>('0' + product % 10);
      carry = product / 10;
    }
    while (carry > 0) {
      digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
      carry /= 10;
    }
  }
};

// The magnitude of a finite non-zero float as significant digits S (no leading zero) and the
// power of ten P of the first one: value = 0.S... x 10^(P+1), exactly.
struct Exact {
  std::string digits;
  int power;
};

// Works on the bit pattern with the sign left out. The caller must keep zero away: it has no first
// non-zero digit, so the substr below would throw.
Exact exactValue(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t mantissa = bits & 0x7FFFFF;
  // The value is mantissa x 2^exponent. Subnormals share the lowest exponent and lack the hidden
  // leading bit, which normal floats get back below.
  int exponent = biased == 0 ? -149 : biased - 150;
  if (biased != 0) mantissa |= 0x800000;
  Decimal number;
  number.digits = std::to_string(mantissa);
  int scale = 0;  // value = number / 10^scale
  for (; exponent > 0; --exponent) number.multiplyBy(2);
  // Halving is multiplying by 5 and dividing by 10, so the digits stay whole and exact. For 0.5,
  // 2^23 x 5^24 is a 5 with 23 zeros at scale 24, which gives power -1.
  for (; exponent < 0; ++exponent, ++scale) number.multiplyBy(5);
  const std::size_t first = number.digits.find_first_not_of('0');
  Exact exact{number.digits.substr(first), 0};
  // Counts the trailing zeros too, so it must come before they are erased.
  exact.power = static_cast<int>(exact.digits.size()) - 1 - scale;
  const std::size_t last = exact.digits.find_last_not_of('0');
  exact.digits.erase(last + 1);
  return exact;
}

// Adds one in the last place of a digit string; false when it carries out of the first digit.
bool incrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return true;
    }
    digits[i] = '0';
  }
  // All nines: 999 has become 000, then 1000, then 100. The length is unchanged, so the caller
  // must make up the factor of ten, by raising the power or adding a zero.
  digits.insert(digits.begin(), '1');
  digits.pop_back();
  return false;
}

// The exact value to 18 significant digits, rounded to nearest (a tie to the even digit).
Exact eighteenDigits(float value) {
  Exact exact = exactValue(value);
  std::string kept = exact.digits.substr(0, std::min<std::size_t>(18, exact.digits.size()));
  kept.resize(18, '0');
  if (exact.digits.size() > 18) {
    // Both strings have the same length, so comparing them as text compares them as numbers.
    const std::string rest = exact.digits.substr(18);
    const std::string half = "5" + std::string(rest.size() - 1, '0');
    const bool up = rest > half || (rest == half && (kept.back() - '0') % 2 == 1);
    if (up && !incrementDigits(kept)) ++exact.power;
  }
  exact.digits = kept;
  return exact;
}

// Rounds to 18 digits and then half-up to n, so n must be below 18 for the digit after the last
// place to exist. Negative zero gives " 0", as it is not less than zero.
std::string referenceNumber(float value, int n) {
  std::string out = value < 0 ? "-" : " ";
  if (value == 0) return out + "0";
  Exact exact = eighteenDigits(value);
  const auto places = static_cast<std::size_t>(n);
  std::string digits = exact.digits.substr(0, places);
  int power = exact.power;
  if (exact.digits[places] >= '5' && !incrementDigits(digits)) ++power;
  digits.erase(digits.find_last_not_of('0') + 1);
  const int k = static_cast<int>(digits.size());
  // The rounded value is digits x 10^e. With n = 7, 1500 is 15 with e = 2 and prints in full, 12.5
  // is 125 with e = -1 and gets a point, and 1E+10 would need 11 digits, so it takes the exponent
  // form.
  const int e = power - (k - 1);
  if (e >= 0 && k + e <= n) return out + digits + std::string(static_cast<std::size_t>(e), '0');
  if (e < 0 && -e <= n) {
    if (-e >= k) return out + "." + std::string(static_cast<std::size_t>(-e - k), '0') + digits;
    const auto wholeDigits = static_cast<std::size_t>(k + e);
    return out + digits.substr(0, wholeDigits) + "." + digits.substr(wholeDigits);
  }
  out += digits.substr(0, 1);
  if (k > 1) out += "." + digits.substr(1);
  return out + (power < 0 ? "E-" : "E+") + std::to_string(std::abs(power));
}

// Reads the template in one pass: text before the first #, a run of # and commas that each count
// as a position, an optional point with its decimals, and the rest, copied behind the number.
std::string referenceUsing(const std::string& pictureTemplate, float value) {
  std::size_t at = pictureTemplate.find('#');
  if (at == std::string::npos) at = pictureTemplate.size();
  std::string out = pictureTemplate.substr(0, at);
  int positions = 0;
  bool commas = false;
  for (; at < pictureTemplate.size() && (pictureTemplate[at] == '#' || pictureTemplate[at] == ',');
       ++at, ++positions) {
    commas = commas || pictureTemplate[at] == ',';
  }
  bool point = false;
  int decimals = 0;
  if (at < pictureTemplate.size() && pictureTemplate[at] == '.') {
    point = true;
    for (++at; at < pictureTemplate.size() && pictureTemplate[at] == '#'; ++at) ++decimals;
  }

  // The value times 10^decimals, rounded half-up from its 18 digits, as a digit string.
  std::string scaled = "0";
  if (value != 0) {
    Exact exact = eighteenDigits(value);
    // How many digits reach the last decimal place. 0.0078125 with two decimals keeps none, and
    // its first digit 7 rounds it up to 0.01. Below zero, the value is under a tenth of the last
    // place and stays 0.
    const int kept = exact.power + 1 + decimals;
    if (kept == 0 && exact.digits[0] >= '5') scaled = "1";
    if (kept > 0) {
      const auto keptCount = static_cast<std::size_t>(kept);
      std::string digits = exact.digits.substr(0, std::min<std::size_t>(keptCount, 18));
      digits.resize(keptCount, '0');
      const char next = keptCount < 18 ? exact.digits[keptCount] : '0';
      if (next >= '5' && !incrementDigits(digits)) digits += '0';  // 99 -> 100
      scaled = digits;
    }
  }
  const auto decimalCount = static_cast<std::size_t>(decimals);
  // Leaves at least one whole digit: 1 with two decimals becomes 001, shown as 0.01.
  if (scaled.size() < decimalCount + 1) {
    scaled.insert(0, decimalCount + 1 - scaled.size(), '0');
  }
  std::string whole = scaled.substr(0, scaled.size() - decimalCount);
  const std::string fraction = scaled.substr(scaled.size() - decimalCount);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));

  // The sign follows the value even when it rounds to zero, and it takes up a position: -0.25 in
  // "#" makes -0, too wide for one position, so the result is "%-0".
  std::string number = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (commas && i > 0 && (whole.size() - i) % 3 == 0) number += ',';
    number += whole[i];
  }
  const int needed = static_cast<int>(number.size());
  out += needed > positions ? std::string("%")
                            : std::string(static_cast<std::size_t>(positions - needed), ' ');
  out += number;
  if (point) out += "." + fraction;
  return out + pictureTemplate.substr(at);
}

// Turns a RunError into text, so that a refused value is compared like any other result.
template <typename Form>
std::string orFailure(Form&& form) {
  try {
    return form();
  } catch (const cardvale::RunError& error) {
    return "RunError " + std::to_string(error.code);
  }
}

void check(const std::string& got, const std::string& want, const char* what, float value) {
  if (got == want) return;
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::fprintf(stderr, "%s of bits %08x (%.9g): got [%s], reference [%s]\n", what,
               static_cast<unsigned>(bits), static_cast<double>(value), got.c_str(), want.c_str());
  std::abort();
}

const char* const kTemplates[] = {"#,###", "\x9c##,###.##", "##.###", "#", "###,###,###.#"};

}  // namespace

// The first four bytes are taken as the float's bits, so NaN, infinities and subnormals all come
// up. For a value that is not finite, both functions must raise RunError 6.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  float value;
  std::memcpy(&value, data, sizeof value);
  const bool finite = std::isfinite(value);
  for (int n : {7, 15}) {
    std::string got = orFailure([&] { return cardvale::formatNumber(value, n); });
    check(got, finite ? referenceNumber(value, n) : "RunError 6",
          n == 7 ? "formatNumber 7" : "formatNumber 15", value);
  }
  for (const char* pictureTemplate : kTemplates) {
    std::string got = orFailure([&] { return cardvale::formatUsing(pictureTemplate, value); });
    check(got, finite ? referenceUsing(pictureTemplate, value) : "RunError 6", pictureTemplate,
          value);
  }
  return 0;
}
