/*
 * Rounds through floor, so a tie such as -0.03125 gives -0.0312.
 */
#include "model/round4.h"

#include <cmath>

namespace tarvelo {

double Round4(double x) {
  const double p = x * 10000.0;
  const double q = p + 0.5;
  const double f = std::floor(q);
  return f / 10000.0;
}

}  // namespace tarvelo
