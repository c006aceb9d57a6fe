#include "model/number_text.h"

#include <fast_float/fast_float.h>
#include <locale.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace tarvelo {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads a text that has no blanks. The number that the reading rule takes is what
// fast_float takes too once the sign is off: digits with at most one point, and an exponent
// only where it has digits. It gives the nearest double, also for numbers beyond the range:
// infinity for one too large, 0 or a subnormal for one too small.
double ReadUnblanked(const char* p, const char* const end) {
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // Only a digit or a point may start the number (fast_float would take "inf" and "nan").
  if (p == end || !(IsDigit(*p) || *p == '.')) return 0.0;
  double value = 0.0;
  if (fast_float::from_chars(p, end, value).ec == std::errc::invalid_argument) {
    return 0.0;  // a point without digits
  }
  return negative ? -value : value;
}

// Writing: the 15 significant digits of a double, correctly rounded with ties to even, as
// printf's "%.14e" gives them, but mostly without printf. A double is m * 2^q with m of 53
// bits; its digits are m * 2^q * 10^k, rounded, for the k that makes 15 whole digits. 10^k
// comes from a table of 64-bit significands truncated from 128 bits, so the product is a
// little too small: by less than 2^-12 of a unit of the last digit. Only where that could
// change the digits (near a half, or at the least 15-digit number) does printf decide.

__extension__ typedef unsigned __int128 Uint128;

constexpr std::uint64_t kLowest15 = 100'000'000'000'000;  // 10^14, the least 15-digit number
constexpr std::uint64_t kBeyond15 = 1'000'000'000'000'000;

// 10^k ~ significand * 2^binaryExponent, with the significand's top bit set, truncated.
struct PowerOfTen {
  std::uint64_t significand;
  int binaryExponent;
};

constexpr int kMinPower = -296;  // 14 - 308 - 2: the largest doubles, and a spare step
constexpr int kMaxPower = 340;   // 14 + 324 + 2: the smallest subnormal, and a spare step
using PowerTable = std::array<PowerOfTen, kMaxPower - kMinPower + 1>;

// Works with 128 bits: each step from 10^0 = 2^127 * 2^-127 multiplies or divides by ten and
// truncates to 128 bits again, so after at most 340 steps an entry is low by less than 2^-117
// of itself before its top 64 bits are taken.
constexpr PowerTable MakePowersOfTen() {
  PowerTable table{};
  Uint128 m = Uint128{1} << 127;
  int e = -127;
  for (int k = 0;; ++k) {
    table[static_cast<std::size_t>(k - kMinPower)] = {static_cast<std::uint64_t>(m >> 64), e + 64};
    if (k == kMaxPower) break;
    // m * 10 has 131 or 132 bits: hiTimes * 2^64 + the low 64 bits of loTimes.
    const Uint128 loTimes = Uint128{static_cast<std::uint64_t>(m)} * 10;
    const Uint128 hiTimes = Uint128{static_cast<std::uint64_t>(m >> 64)} * 10 + (loTimes >> 64);
    const int shift = (hiTimes >> 67) != 0 ? 4 : 3;
    m = (hiTimes << (64 - shift)) | (static_cast<std::uint64_t>(loTimes) >> shift);
    e += shift;
  }
  m = Uint128{1} << 127;
  e = -127;
  for (int k = 0; k > kMinPower; --k) {
    // floor(m * 2^shift / 10), with m / 10 of 124 or 125 bits.
    const Uint128 quotient = m / 10;
    const Uint128 remainder = m % 10;
    const int shift = (quotient >> 124) != 0 ? 3 : 4;
    m = (quotient << shift) | ((remainder << shift) / 10);
    e -= shift;
    table[static_cast<std::size_t>(k - 1 - kMinPower)] = {static_cast<std::uint64_t>(m >> 64),
                                                          e + 64};
  }
  return table;
}

constexpr PowerTable kPowersOfTen = MakePowersOfTen();

// Makes the C locale this thread's locale while it lives, so that printf writes a point
// whatever the process's locale says; other threads are not touched.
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

// The 15 digits of `magnitude` (finite, above 0) by printf: stores them as a whole number
// from 10^14 to below 10^15 and gives the decimal exponent of the first.
int PrintedDigits(double magnitude, std::uint64_t& digits) {
  char buffer[40];
  {
    const CLocaleScope c;
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);  // d.dddddddddddddde+XX
  }
  const char* p = buffer;
  digits = 0;
  for (; *p != 'e'; ++p) {
    if (IsDigit(*p)) digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  const bool negative = p[1] == '-';
  int exponent = 0;
  for (p += 2; IsDigit(*p); ++p) exponent = exponent * 10 + (*p - '0');
  return negative ? -exponent : exponent;
}

// The same as PrintedDigits, computed where the table's product decides them.
int FifteenDigits(double magnitude, std::uint64_t& digits) {
  std::uint64_t bits = 0;  // std::bit_cast, which emscripten's C++ library lacks
  std::memcpy(&bits, &magnitude, sizeof bits);
  const auto biased = static_cast<int>(bits >> 52);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int q = 0;
  if (biased == 0) {  // subnormal: m moved up to 53 bits
    const int up = std::countl_zero(m) - 11;
    m <<= up;
    q = -1074 - up;
  } else {
    m |= std::uint64_t{1} << 52;
    q = biased - 1075;
  }
  // magnitude >= 2^(q + 52), so its decimal exponent is about floor((q + 52) * log10(2)); the
  // estimate may be one too small (then a second attempt) or, rarely, off further (printf).
  int exponent = ((q + 52) * 315653) >> 20;
  for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
    const int k = 14 - exponent;
    if (k < kMinPower || k > kMaxPower) break;
    const PowerOfTen& power = kPowersOfTen[static_cast<std::size_t>(k - kMinPower)];
    // magnitude * 10^k ~ product * 2^-shift, from a little below it up to the true value.
    const Uint128 product = Uint128{m} * power.significand;
    const int shift = -(q + power.binaryExponent);
    if (shift < 12 || shift > 127) break;
    const auto whole = static_cast<std::uint64_t>(product >> shift);
    if (whole >= kBeyond15) continue;  // 16 digits: one more in the exponent
    // Fewer than 15 digits, or so near 10^14 that the true value might lie below it.
    if (whole < kLowest15) break;
    const Uint128 fraction = product & ((Uint128{1} << shift) - 1);
    const Uint128 half = Uint128{1} << (shift - 1);
    const Uint128 fromHalf = fraction > half ? fraction - half : half - fraction;
    if (fromHalf <= Uint128{1} << (shift - 10)) break;  // too near a half to tell
    digits = whole + (fraction > half ? 1 : 0);
    if (digits == kBeyond15) {  // 999999999999999.5 and above round to 10^15
      digits = kLowest15;
      return exponent + 1;
    }
    return exponent;
  }
  return PrintedDigits(magnitude, digits);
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

  const bool negative = std::signbit(value);
  std::uint64_t whole = 0;
  const int exponent = FifteenDigits(std::fabs(value), whole);

  char digits[16];  // the significant digits, without trailing zeros; one byte to spare
  for (int i = 14; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  }
  digits[15] = '\0';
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
      const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
      if (count <= wholeDigits) {
        put(digits, count);
        for (std::size_t k = count; k < wholeDigits; ++k) *o++ = '0';
      } else {
        put(digits, wholeDigits);
        *o++ = '.';
        put(digits + wholeDigits, count - wholeDigits);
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
    if (magnitude >= 100) *o++ = static_cast<char>('0' + magnitude / 100);
    *o++ = static_cast<char>('0' + magnitude / 10 % 10);
    *o++ = static_cast<char>('0' + magnitude % 10);
  }
  return std::string(out, static_cast<std::size_t>(o - out));
}

}  // namespace tarvelo
