#pragma once

// The figures of the benchmark: each is a ratio against a baseline measured in the same run,
// with the goal it must meet.

#include <QString>
#include <functional>
#include <vector>

namespace tarvelo::bench {

// One run's figure; the benchmark runs each figure's function again and again and judges the
// runs together (bench/interval.h).
struct Figure {
  QString name;
  double ratio = 0;  // measured against the baseline; smaller is better
  double goal = 0;   // the ratio may be at most this
  QString detail;    // the absolute figures behind the ratio
  // A value in units of its own (MiB), its interval that of the plain mean, rather than a
  // ratio, whose interval is that of the log ratios.
  bool plain = false;
  // The half width of the interval that is known well enough: relative for a ratio, in the
  // figure's units when plain.
  double width = 0.015;
  // A figure that one run decides (a count that noise does not move).
  bool once = false;
  double program = 0;  // the program's own time behind the ratio, in microseconds, if timed
};

// How long each figure measures: 1 for the full run, less for a quick look.
struct Effort {
  double scale = 1;
  bool quick = false;  // --quick: smaller trails and idle times too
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
// What the steps of the slider figure copy against what they change, at the screen's scale.
std::vector<Figure> CopyFigures(const Effort& effort);

}  // namespace tarvelo::bench
