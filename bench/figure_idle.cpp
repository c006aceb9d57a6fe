#include "bench/figures.h"
namespace tarvelo::bench {
std::vector<Figure> IdleFigures(const Effort&) {
  return {};
}
}  // namespace tarvelo::bench
