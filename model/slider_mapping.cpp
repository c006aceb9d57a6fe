/*
 * Maps slider positions, as fractions of their span, and typed text to values, keeping no state.
 */
#include "model/slider_mapping.h"

#include <cmath>

#include "model/number_text.h"
#include "model/round4.h"

namespace tarvelo {

double CoefficientSliderValue(std::int16_t value, std::int16_t min, std::int16_t max, int check) {
  const int n = 100 * (value - min);
  const int m = max - min;
  // Integer division would turn 100 in 1..200 into -1, not about -0.2513.
  double t = static_cast<double>(n) / static_cast<double>(m) - 50;
  if (check == kTicked) t = 1 / t;
  return Round4(t);
}

double CrossPointSliderValue(double areaWidth, std::int16_t value, std::int16_t min,
                             std::int16_t max, int check) {
  const double w = areaWidth;
  const double r = static_cast<double>(value - min) / static_cast<double>(max - min);
  double t = (2 * (r - 0.5)) * w;
  // The exact middle skips the reciprocal, which would be infinite.
  if (t != 0 && check == kTicked) t = 1 / t;
  return Round4(t);
}

double ScaleSliderWidth(std::int16_t value, std::int16_t min, std::int16_t max) {
  const double t = 2 * (static_cast<double>(value - min) / static_cast<double>(max - min) - 0.5);
  // Position 50 in 1..100 gives about 0.9545, cut to 0.954.
  return std::floor(1000 * std::pow(100.0, t)) / 1000;
}

TypedScale ReadTypedScale(std::string_view text) {
  const double v = Round4(ReadNumber(text));
  // Tested after rounding, so 0.00004 also falls back to 1.
  if (v != 0 && std::isfinite(v)) return {v, false};
  return {1, true};
}

}  // namespace tarvelo
