#include "model/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tarvelo {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Walks a text one character at a time, never seeing blanks.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  // The next character that is not a blank, or '\0' at the end.
  char Peek() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void Skip() { ++pos_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Adds b to a, staying well inside the range of long long.
long long SaturatingAdd(long long a, long long b) {
  constexpr long long kLimit = 1'000'000'000'000LL;
  const long long sum = a + b;
  return sum > kLimit ? kLimit : (sum < -kLimit ? -kLimit : sum);
}

}  // namespace

double ReadNumber(std::string_view text) {
  Scanner in(text);
  std::string number;  // the number without blanks or sign, as from_chars takes it
  bool negative = false;
  if (const char c = in.Peek(); c == '+' || c == '-') {
    negative = c == '-';
    in.Skip();
  }

  // Decimal order of the leading significant digit (1234 has order 3, 0.05 order -2), for
  // telling an overflow from an underflow.
  long long order = 0;
  bool significant = false;  // a non-zero digit has been seen
  bool digits = false;
  for (char c = in.Peek(); IsDigit(c); c = in.Peek()) {
    number += c;
    digits = true;
    if (significant) order = SaturatingAdd(order, 1);
    significant = significant || c != '0';
    in.Skip();
  }
  if (in.Peek() == '.') {
    number += '.';
    in.Skip();
    for (char c = in.Peek(); IsDigit(c); c = in.Peek()) {
      number += c;
      digits = true;
      if (!significant) {
        order = SaturatingAdd(order, -1);
        significant = c != '0';
      }
      in.Skip();
    }
  }
  if (!digits) return 0.0;
  if (!significant) return negative ? -0.0 : 0.0;

  if (const char e = in.Peek(); e == 'e' || e == 'E') {
    in.Skip();
    std::string exponent = "e";
    bool negativeExponent = false;
    if (const char s = in.Peek(); s == '+' || s == '-') {
      exponent += s;
      negativeExponent = s == '-';
      in.Skip();
    }
    long long value = 0;
    for (char c = in.Peek(); IsDigit(c); c = in.Peek()) {
      exponent += c;
      if (value < 1'000'000'000'000LL) value = value * 10 + (c - '0');
      in.Skip();
    }
    // Without digits the letter (and its sign) ends the number instead.
    if (exponent.size() > 1 && IsDigit(exponent.back())) {
      number += exponent;
      order = SaturatingAdd(order, negativeExponent ? -value : value);
    }
  }

  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    value = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

std::string WriteNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";

  // d.dddddddddddddde±XX: fifteen significant digits, correctly rounded, in any locale.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));

  const bool negative = text.front() == '-';
  const std::string_view mantissa =
      text.substr(negative ? 1 : 0, text.find('e') - (negative ? 1 : 0));
  int exponent = 0;
  const std::string_view exponentText = text.substr(text.find('e') + 1);
  std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                  exponentText.data() + exponentText.size(), exponent);

  std::string digits;  // the significant digits, without trailing zeros
  digits += mantissa.front();
  digits += mantissa.substr(2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // The few largest doubles round up to 1.79769313486232E+308, which lies beyond the largest
  // double and would read back as infinity: they are rounded down instead.
  if (exponent == 308 && digits == "179769313486232") digits = "179769313486231";

  std::string out = negative ? "-" : "";
  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      const auto whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= whole) {
        out += digits;
        out.append(whole - digits.size(), '0');
      } else {
        out += digits.substr(0, whole);
        out += '.';
        out += digits.substr(whole);
      }
    }
  } else {
    out += digits.front();
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  }
  return out;
}

}  // namespace tarvelo
