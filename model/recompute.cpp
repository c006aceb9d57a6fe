#include "model/recompute.h"

#include <cmath>

#include "model/number_text.h"
#include "model/round4.h"

namespace tarvelo {

RecomputeResult Recompute(const std::array<std::string_view, 3>& sources, std::string_view d) {
  std::array<double, 3> v{};
  double product = 1;
  bool finite = true;
  for (std::size_t i = 0; i < 3; ++i) {
    v[i] = ReadNumber(sources[i]);
    product = product * v[i];
    finite = finite && std::isfinite(v[i]);
  }
  // A product that overflowed and then met a zero source is NaN: that is a zero too.
  if (product == 0 || std::isnan(product)) return {RecomputeOutcome::kZeroProduct, {}};

  const double constant = ReadNumber(d);
  if (!finite || !std::isfinite(constant)) return {RecomputeOutcome::kOutOfRange, {}};

  RecomputeResult result{RecomputeOutcome::kWritten, {}};
  for (std::size_t j = 0; j < 3; ++j) {
    const double r = Round4((-constant) / v[j]);
    if (!std::isfinite(r)) return {RecomputeOutcome::kOutOfRange, {}};
    result.targets[j] = WriteNumber(r);
  }
  return result;
}

}  // namespace tarvelo
