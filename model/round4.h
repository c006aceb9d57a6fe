#pragma once

namespace tarvelo {

// Rounds to four decimals, halves towards plus infinity, in four double steps:
// p = x * 10000, q = p + 0.5, f = floor(q), f / 10000. Each step is rounded to double as
// written, so decimal halves that have no exact double may go either way (0.00015 gives
// 0.0001). Never gives a negative zero.
double Round4(double x);

}  // namespace tarvelo
