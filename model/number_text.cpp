#include "model/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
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

// Adds b to a, staying well inside the range of long long.
long long SaturatingAdd(long long a, long long b) {
  constexpr long long kLimit = 1'000'000'000'000LL;
  const long long sum = a + b;
  return sum > kLimit ? kLimit : (sum < -kLimit ? -kLimit : sum);
}

long long Clamped(std::ptrdiff_t n) {
  constexpr long long kLimit = 1'000'000'000'000LL;
  return n > kLimit ? kLimit : static_cast<long long>(n);
}

const char* SkipDigits(const char* p, const char* end) {
  while (p != end && IsDigit(*p)) ++p;
  return p;
}

const char* FirstNonZero(const char* p, const char* end) {
  while (p != end && *p == '0') ++p;
  return p;
}

// Decimal order of the number in [p, end), which from_chars found too large or too small:
// the order of its leading significant digit plus its exponent (1234 has order 3, 0.05
// order -2).
long long Order(const char* p, const char* const end) {
  const char* const whole = p;
  p = SkipDigits(p, end);
  const char* const wholeEnd = p;
  const char* fraction = p;
  const char* fractionEnd = p;
  if (p != end && *p == '.') {
    fraction = p + 1;
    p = fractionEnd = SkipDigits(fraction, end);
  }
  long long order = 0;
  if (const char* lead = FirstNonZero(whole, wholeEnd); lead != wholeEnd) {
    order = Clamped(wholeEnd - lead - 1);
  } else if (lead = FirstNonZero(fraction, fractionEnd); lead != fractionEnd) {
    order = -Clamped(lead - fraction + 1);
  }
  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool negativeExponent = p != end && *p == '-';
    if (p != end && (*p == '+' || *p == '-')) ++p;
    long long value = 0;
    for (; p != end; ++p) {
      if (value < 1'000'000'000'000LL) value = value * 10 + (*p - '0');
    }
    order = SaturatingAdd(order, negativeExponent ? -value : value);
  }
  return order;
}

// Reads a text that has no blanks. The number that the reading rule takes is what
// from_chars takes too once the sign is off: digits with at most one point, and an exponent
// only where it has digits.
double ReadUnblanked(const char* p, const char* const end) {
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // Only a digit or a point may start the number (from_chars would take "inf" and "nan").
  if (p == end || !(IsDigit(*p) || *p == '.')) return 0.0;
  double value = 0.0;
  const auto [numberEnd, error] = std::from_chars(p, end, value);
  if (error == std::errc::invalid_argument) return 0.0;  // a point without digits
  if (error == std::errc::result_out_of_range) {
    value = Order(p, numberEnd) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

}  // namespace

// Blanks are skipped wherever they stand, so a text reads as it does without them.
double ReadNumber(std::string_view text) {
  // Every blank is a control character or the space; most texts have none of them.
  bool control = false;
  for (char c : text) control |= static_cast<unsigned char>(c) <= ' ';
  if (!control) return ReadUnblanked(text.data(), text.data() + text.size());

  std::size_t blanks = 0;
  for (char c : text) blanks += IsBlank(c) ? 1 : 0;

  char small[64];
  std::string large;
  const std::size_t kept = text.size() - blanks;
  char* const out = kept <= sizeof small ? small : (large.resize(kept), large.data());
  char* o = out;
  for (char c : text) {
    if (!IsBlank(c)) *o++ = c;
  }
  return ReadUnblanked(out, o);
}

std::string WriteNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";

  // d.dddddddddddddde±XX: fifteen significant digits, correctly rounded, in any locale.
  char buffer[32];
  const char* const written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
  const bool negative = buffer[0] == '-';
  const char* const mantissa = buffer + (negative ? 1 : 0);  // d.dddddddddddddd
  const char* const letter = mantissa + 16;                  // e
  int exponent = 0;
  for (const char* e = letter + 2; e != written; ++e) exponent = exponent * 10 + (*e - '0');
  if (letter[1] == '-') exponent = -exponent;

  char digits[16];  // the significant digits, without trailing zeros; one byte to spare
  digits[0] = mantissa[0];
  std::memcpy(digits + 1, mantissa + 2, 15);
  std::size_t count = 15;
  while (count > 1 && digits[count - 1] == '0') --count;
  // The few largest doubles round up to 1.79769313486232E+308, which lies beyond the largest
  // double and would read back as infinity: they are rounded down instead.
  if (exponent == 308 && count == 15 && std::memcmp(digits, "179769313486232", 15) == 0) {
    digits[14] = '1';
  }

  char out[48];  // the longest text is 22 characters; a whole `digits` fits after any of them
  char* o = out;
  if (negative) *o++ = '-';
  // Copies all of `digits` from `from` on, a fixed size that needs no call, and keeps n.
  const auto put = [&o, &digits](const char* from, std::size_t n) {
    std::memcpy(o, from, sizeof digits - static_cast<std::size_t>(from - digits));
    o += n;
  };
  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      *o++ = '0';
      *o++ = '.';
      for (int k = -exponent - 1; k > 0; --k) *o++ = '0';
      put(digits, count);
    } else {
      const auto whole = static_cast<std::size_t>(exponent) + 1;
      if (count <= whole) {
        put(digits, count);
        for (std::size_t k = count; k < whole; ++k) *o++ = '0';
      } else {
        put(digits, whole);
        *o++ = '.';
        put(digits + whole, count - whole);
      }
    }
  } else {
    *o++ = digits[0];
    if (count > 1) {
      *o++ = '.';
      put(digits + 1, count - 1);
    }
    *o++ = 'E';
    *o++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) *o++ = '0';
    o = std::to_chars(o, out + sizeof out, magnitude).ptr;
  }
  return std::string(out, static_cast<std::size_t>(o - out));
}

}  // namespace tarvelo
