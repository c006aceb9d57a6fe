#pragma once

#include <cstdint>
#include <string_view>

namespace tarvelo {

// A check box's value: 0 clear, 1 ticked. Only 1 selects the reciprocal.
inline constexpr int kTicked = 1;

// Value of a coefficient slider (a, b, c or d): linear from -50 at `min` to +50 at `max`,
// or its reciprocal when `check` is 1, rounded to four decimals. Needs max > min and, when
// ticked, a position off the exact middle (which an odd span such as 1..200 never has).
double CoefficientSliderValue(std::int16_t value, std::int16_t min, std::int16_t max, int check);

// Value of a cross-point slider (alpha, beta, gamma): linear from -areaWidth at `min` to
// +areaWidth at `max`, or its reciprocal when `check` is 1, rounded to four decimals. Zero
// stays zero whatever the check box. Needs max > min.
double CrossPointSliderValue(double areaWidth, std::int16_t value, std::int16_t min,
                             std::int16_t max, int check);

// The view scale for a position of the scale slider: floor(1000 * 100^t) / 1000 with t from
// -1 at `min` to +1 at `max`, so 0.01 to 100 in three truncated decimals. Needs max > min.
double ScaleSliderWidth(std::int16_t value, std::int16_t min, std::int16_t max);

// What a typed scale does: the text rounded to four decimals becomes the scale, unless it
// is 0 (or beyond the range of a double), in which case the scale is 1 and the text 1 is put
// back into the field.
struct TypedScale {
  double areaWidth;
  bool putBackOne;
};
TypedScale ReadTypedScale(std::string_view text);

}  // namespace tarvelo
