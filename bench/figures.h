#pragma once

// The figures of the benchmark: each is a ratio against a baseline measured in the same run,
// with the goal it must meet.

#include <QString>
#include <functional>
#include <vector>

namespace tarvelo::bench {

struct Figure {
  QString name;
  double ratio = 0;  // measured against the baseline; smaller is better
  double goal = 0;   // the ratio may be at most this
  QString detail;    // the absolute figures behind the ratio
  bool Met() const { return ratio <= goal; }
};

// How long each figure measures: 1 for the full run, less for a quick look.
struct Effort {
  double scale = 1;
  // For a profiler: "program" or "baseline" runs only that side of each timed figure.
  QString only;
  bool Runs(bool baseline) const {
    return only.isEmpty() ||
           only == (baseline ? QLatin1String("baseline") : QLatin1String("program"));
  }
  int Count(int full) const { return std::max(1, static_cast<int>(full * scale)); }
};

std::vector<Figure> StartUpFigures(const Effort& effort);
std::vector<Figure> LaunchFigures(const Effort& effort);
std::vector<Figure> SliderEventFigures(const Effort& effort);
std::vector<Figure> TrailFigures(const Effort& effort);
std::vector<Figure> NumberTextFigures(const Effort& effort);
std::vector<Figure> IdleFigures(const Effort& effort);
std::vector<Figure> LineFigures(const Effort& effort);
std::vector<Figure> LongTextFigures(const Effort& effort);

}  // namespace tarvelo::bench
