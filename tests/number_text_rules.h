#pragma once

// The rules for writing a number as text, checked from outside the writer: what WriteNumber
// must give for a finite double is derived from the C library's correctly rounded "%.14e" and
// its strtod, never from the program's own code. Plain C++ without Qt, so that the property
// test and the fuzz targets share it.

#include <locale.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tarvelo::rules {

// Makes the C locale this thread's locale while it lives, so that printf and strtod use the
// point whatever the process locale is.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  static locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
  }
  locale_t previous_;
};

// A decimal number: sign, significant digits without leading or trailing zeros (none for
// zero), and the decimal exponent of the first digit (1234 has 3, 0.05 has -2).
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

inline bool operator==(const Decimal& a, const Decimal& b) {
  return a.negative == b.negative && a.digits == b.digits && a.exponent == b.exponent;
}

inline std::string Show(const Decimal& d) {
  if (d.digits.empty()) return "0";
  return std::string(d.negative ? "-" : "") + d.digits.substr(0, 1) + "." + d.digits.substr(1) +
         "e" + std::to_string(d.exponent);
}

// The double nearest to `d`, read by the C library in the C locale.
inline double ToDouble(const Decimal& d) {
  if (d.digits.empty()) return d.negative ? -0.0 : 0.0;
  std::string text = d.negative ? "-" : "";
  text += d.digits;
  text += 'e';
  text += std::to_string(d.exponent - static_cast<int>(d.digits.size()) + 1);
  const CLocaleScope c;
  return std::strtod(text.c_str(), nullptr);
}

inline void StripTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// A finite double rounded to 15 significant digits as the writer must write it, and the
// double that this decimal reads back as.
struct Rounded {
  Decimal decimal;
  double value = 0;
};

// `x`, finite and not zero, to 15 significant digits, the last one rounded. A value so near
// the largest double that rounding up would give a decimal beyond it (which reads back as
// infinity) is rounded down instead.
inline Rounded FifteenDigits(double x) {
  char buffer[64];
  {
    const CLocaleScope c;
    std::snprintf(buffer, sizeof buffer, "%.14e", x);  // -d.dddddddddddddde-XXX
  }
  const std::string_view text(buffer);
  Rounded r;
  Decimal& d = r.decimal;
  d.negative = text.front() == '-';
  const std::size_t first = d.negative ? 1 : 0;
  const std::size_t e = text.find('e');
  d.digits = std::string(1, text[first]) + std::string(text.substr(first + 2, e - first - 2));
  d.exponent = std::atoi(buffer + e + 1);
  r.value = ToDouble(d);
  if (std::isinf(r.value)) {
    // Take one off the last of the 15 digits; the value lies below the rounded-up decimal,
    // so this is rounding down.
    for (std::size_t i = d.digits.size(); i-- > 0;) {
      if (d.digits[i] != '0') {
        --d.digits[i];
        break;
      }
      d.digits[i] = '9';
    }
    r.value = ToDouble(d);
  }
  StripTrailingZeros(d.digits);
  return r;
}

// Checks `text`, written for the finite double `x`, against every rule for writing a number:
// no blanks, a hyphen-minus before a negative value and no plus sign but an exponent's, the
// point as separator with a 0 before it below 1, no point in a whole number and no trailing
// zeros after it, at most 15 significant digits with the last rounded, plain form for
// magnitudes from 0.0001 up to but not including 10^15 (as written, so after the rounding) and
// otherwise mantissa, E, the exponent's sign and at least two digits. `readBack` is what the
// text was read back as: the double nearest to the 15 significant digits of `x`. Gives what
// is wrong, or an empty text.
inline std::string CheckWritten(double x, std::string_view text, double readBack) {
  const auto fail = [&](const std::string& what) {
    char value[40];
    {
      const CLocaleScope c;
      std::snprintf(value, sizeof value, "%.17g", x);
    }
    return "\"" + std::string(text) + "\" written for " + value + ": " + what;
  };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };

  if (x == 0) {
    if (text != "0") return fail("zero must be written 0");
    return std::bit_cast<std::uint64_t>(readBack) == 0 ? std::string()
                                                       : fail("does not read back as 0");
  }

  std::size_t pos = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++pos;
  if (negative != (x < 0)) return fail("hyphen-minus must stand before negative values only");

  const std::size_t wholeStart = pos;
  while (pos < text.size() && isDigit(text[pos])) ++pos;
  const std::string_view whole = text.substr(wholeStart, pos - wholeStart);
  std::string_view fraction;
  bool point = false;
  if (pos < text.size() && text[pos] == '.') {
    point = true;
    const std::size_t fractionStart = ++pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    fraction = text.substr(fractionStart, pos - fractionStart);
  }
  bool exponentForm = false;
  int exponent = 0;
  if (pos < text.size() && text[pos] == 'E') {
    exponentForm = true;
    ++pos;
    if (pos == text.size() || (text[pos] != '+' && text[pos] != '-')) {
      return fail("the exponent needs its sign");
    }
    const bool negativeExponent = text[pos++] == '-';
    const std::size_t exponentStart = pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    const std::string_view digits = text.substr(exponentStart, pos - exponentStart);
    if (digits.size() < 2) return fail("the exponent needs at least two digits");
    if (digits.size() > 2 && digits[0] == '0') return fail("the exponent has a leading zero");
    exponent = std::atoi(std::string(digits).c_str());
    if (negativeExponent) exponent = -exponent;
  }
  if (pos != text.size()) {
    return fail("character " + std::to_string(static_cast<unsigned char>(text[pos])) + " at " +
                std::to_string(pos) + " is not allowed");
  }

  if (whole.empty()) return fail("digits must stand before the point");
  if (whole.size() > 1 && whole[0] == '0') return fail("leading zero");
  if (point && (fraction.empty() || fraction.back() == '0')) {
    return fail("no point in a whole number and no trailing zeros after it");
  }

  // The number the text shows.
  Decimal shown;
  shown.negative = negative;
  if (exponentForm) {
    if (whole.size() != 1 || whole[0] == '0') return fail("the mantissa needs one digit 1 to 9");
    shown.digits = std::string(whole) + std::string(fraction);
    shown.exponent = exponent;
  } else {
    const std::string all = std::string(whole) + std::string(fraction);
    const std::size_t zeros = all.find_first_not_of('0');
    if (zeros == std::string::npos) return fail("a value not zero is written as zero");
    shown.digits = all.substr(zeros);
    shown.exponent = static_cast<int>(whole.size()) - 1 - static_cast<int>(zeros);
  }
  StripTrailingZeros(shown.digits);

  const Rounded expected = FifteenDigits(x);
  if (!(shown == expected.decimal)) {
    return fail("shows " + Show(shown) + ", the value to 15 digits is " + Show(expected.decimal));
  }
  const bool plain = expected.decimal.exponent >= -4 && expected.decimal.exponent < 15;
  if (exponentForm == plain) {
    return fail(plain ? "must be written plainly" : "must be written in exponent form");
  }
  if (std::bit_cast<std::uint64_t>(readBack) != std::bit_cast<std::uint64_t>(expected.value)) {
    char values[80];
    {
      const CLocaleScope c;
      std::snprintf(values, sizeof values, "%.17g, not %.17g", readBack, expected.value);
    }
    return fail(std::string("reads back as ") + values);
  }
  return {};
}

// Checks the text of a Round4 result below 10^11 in magnitude: plain, at most four decimals.
inline std::string CheckRound4Text(std::string_view text) {
  if (text.find('E') != std::string_view::npos) return "\"" + std::string(text) + "\" not plain";
  const std::size_t point = text.find('.');
  if (point != std::string_view::npos && text.size() - point - 1 > 4) {
    return "\"" + std::string(text) + "\" has more than four decimals";
  }
  return {};
}

}  // namespace tarvelo::rules
