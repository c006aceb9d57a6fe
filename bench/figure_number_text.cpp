#include "bench/figures.h"
namespace tarvelo::bench {
std::vector<Figure> NumberTextFigures(const Effort&) {
  return {};
}
}  // namespace tarvelo::bench
