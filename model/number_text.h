#pragma once

#include <string>
#include <string_view>

namespace tarvelo {

// Reads the number at the start of `text` and gives the double nearest to it.
//
// Blanks, tabs and line feeds are skipped wherever they stand, even inside the number.
// The number is an optional sign, digits with at most one point (digits may be missing on
// either side of it), and an optional exponent: E or e, an optional sign and digits. An
// exponent letter without digits behind it is not part of the number. Reading stops at
// the first character that cannot continue the number; the rest is ignored. A text with no
// number at its start reads as 0. The point is the only decimal separator, whatever the
// locale. A number too small for a double gives 0 (or a subnormal); one too large gives
// plus or minus infinity, which callers treat as out of range.
double ReadNumber(std::string_view text);

// Writes `value` as text: at most 15 significant digits, no trailing zeros, a 0 before the
// point, a hyphen-minus for negative values. Magnitudes from 0.0001 up to 10^15 are written
// plainly; others as mantissa, E, sign and at least two exponent digits ("1E+15"), which
// ReadNumber reads back. The few doubles nearest to the largest one, whose rounded text would
// read back as infinity, are rounded down to "1.79769313486231E+308". Zero of either sign is
// "0". Infinities and NaN, which no caller writes into an entry, come out as "Infinity",
// "-Infinity" and "NaN".
std::string WriteNumber(double value);

}  // namespace tarvelo
