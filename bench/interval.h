#pragma once

// The 95 % interval of a figure from paired runs, and its verdict against a goal.
//
// A ratio figure comes from runs that each time the program and its floor interleaved, one
// after the other, and give one ratio: the interval is that of the mean of the runs' log
// ratios (Student's t with n - 1 degrees of freedom), taken back by exp, so it holds the
// geometric mean of the ratios; a drift of the machine that slows both sides of a run falls
// out of its ratio. A figure in units of its own (memory in MiB) uses the plain mean of its
// runs the same way.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tarvelo::bench {

// Student's t for a two-sided 95 % interval with `df` degrees of freedom (df >= 1): the table
// up to 10, then the Cornish-Fisher series in 1/df, within 0.001 of the exact value there.
inline double StudentT95(std::size_t df) {
  static constexpr double kTable[] = {12.706, 4.303, 3.182, 2.776, 2.571,
                                      2.447,  2.365, 2.306, 2.262, 2.228};
  if (df == 0) return INFINITY;
  if (df <= 10) return kTable[df - 1];
  const double z = 1.959964;
  const double d = static_cast<double>(df);
  const double z3 = z * z * z;
  const double z5 = z3 * z * z;
  const double z7 = z5 * z * z;
  return z + (z3 + z) / (4 * d) + (5 * z5 + 16 * z3 + 3 * z) / (96 * d * d) +
         (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * d * d * d);
}

struct Interval {
  double estimate = 0;  // the geometric mean of ratios, or the mean
  double low = 0, high = 0;
  std::size_t runs = 0;
  // The half width relative to the estimate (for a ratio: on the log scale).
  double relativeHalfWidth = INFINITY;
};

// The interval of the mean of `values` (n >= 1; with one value it is unbounded).
inline Interval MeanInterval(const std::vector<double>& values) {
  Interval in;
  in.runs = values.size();
  if (values.empty()) return in;
  double sum = 0;
  for (double v : values) sum += v;
  const double n = static_cast<double>(values.size());
  const double mean = sum / n;
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  in.estimate = mean;
  if (values.size() < 2) {
    in.low = -INFINITY;
    in.high = INFINITY;
    return in;
  }
  const double half = StudentT95(values.size() - 1) * std::sqrt(squares / (n - 1) / n);
  in.low = mean - half;
  in.high = mean + half;
  in.relativeHalfWidth = mean != 0 ? half / std::abs(mean) : (half == 0 ? 0 : INFINITY);
  return in;
}

// The interval of a ratio from the ratios of paired runs (each > 0).
inline Interval RatioInterval(const std::vector<double>& ratios) {
  std::vector<double> logs;
  logs.reserve(ratios.size());
  for (double r : ratios) logs.push_back(std::log(r));
  const Interval l = MeanInterval(logs);
  Interval in;
  in.runs = l.runs;
  if (ratios.empty()) return in;
  in.estimate = std::exp(l.estimate);
  in.low = std::exp(l.low);
  in.high = std::exp(l.high);
  in.relativeHalfWidth = ratios.size() < 2 ? INFINITY : (l.high - l.low) / 2;
  return in;
}

enum class Verdict { kMet, kMissed, kNotDecided };

// Met when the whole interval lies at or under the goal, missed when it lies over it.
inline Verdict Judge(const Interval& in, double goal) {
  if (in.high <= goal) return Verdict::kMet;
  if (in.low > goal) return Verdict::kMissed;
  return Verdict::kNotDecided;
}

}  // namespace tarvelo::bench
