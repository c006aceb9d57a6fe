#pragma once

// Emscripten's C++ library declares no std::from_chars and no precision std::to_chars for
// doubles. Until the number text has one code path for every build, the web build reads and
// writes its doubles through the C library here (emscripten's C library knows the "C"
// locale only, so the point is the decimal separator). Included before the number text's own
// source, in the web build only, and only where the C++ library lacks these functions.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

// The decimal form that from_chars takes: digits with at most one point, at least one digit,
// then an optional exponent; no sign, no hexadecimal, no infinity or NaN.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  const char* p = first;
  const auto digits = [&p, last] {
    const char* start = p;
    while (p != last && *p >= '0' && *p <= '9') ++p;
    return p - start;
  };
  ptrdiff_t count = digits();
  if (p != last && *p == '.') {
    ++p;
    count += digits();
  }
  if (count == 0) return {first, errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* mark = p++;
    if (p != last && (*p == '+' || *p == '-')) ++p;
    if (digits() == 0) p = mark;
  }
  const string text(first, p);
  errno = 0;
  const double parsed = strtod(text.c_str(), nullptr);
  if (errno == ERANGE && (parsed == 0 || isinf(parsed))) return {p, errc::result_out_of_range};
  value = parsed;
  return {p, errc{}};
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  const char* spec = format == chars_format::scientific ? "%.*e"
                     : format == chars_format::fixed    ? "%.*f"
                                                        : "%.*g";
  const int n = snprintf(first, static_cast<size_t>(last - first), spec, precision, value);
  if (n < 0 || n >= last - first) return {last, errc::value_too_large};
  return {first + n, errc{}};
}

}  // namespace std
