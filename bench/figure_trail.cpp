#include "bench/figures.h"
namespace tarvelo::bench {
std::vector<Figure> TrailFigures(const Effort&) {
  return {};
}
}  // namespace tarvelo::bench
