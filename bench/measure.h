#pragma once

// Timing and statistics shared by the benchmark figures.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

class QWidget;

namespace tarvelo::bench {

using Clock = std::chrono::steady_clock;

inline double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Times of single runs of one thing, in microseconds.
class Samples {
 public:
  void Reserve(std::size_t n) { values_.reserve(n); }
  void Add(double microseconds) { values_.push_back(microseconds); }
  void Clear() { values_.clear(); }
  std::size_t Size() const { return values_.size(); }

  // The value below which the fraction `q` (0 to 1) of the samples lie, nearest rank.
  double Quantile(double q) const {
    if (values_.empty()) return 0;
    std::vector<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(rank, sorted.size() - 1)];
  }
  double Median() const { return Quantile(0.5); }

 private:
  std::vector<double> values_;
};

// Delivers every event posted so far, the window's pending repaint (its update request)
// included, so that a change reaches the window's backing store before this returns.
void DeliverPosted();

// Shows a top-level widget and returns once its first frame has been painted and flushed.
void ShowAndWaitForFirstFrame(QWidget* window);

}  // namespace tarvelo::bench
