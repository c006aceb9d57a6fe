// The benchmark program: measures each figure against its baseline, in runs that each time
// the program and its baseline interleaved, again and again until the 95 % interval of each
// figure is narrow enough or the figure's group has used its runs or its time; prints each
// figure with its interval and verdict, and exits non-zero only when a goal is missed (its
// whole interval over the goal).
//
// Usage: tarvelo_bench [--quick] [FIGURE...]
//   FIGURE is one of start-up, launch, slider, copy, trail, numbers, lines, idle, long-text;
//   all by default. slider and copy run at the screen scales 1, 2 and 3, each in a process
//   of its own (QT_SCALE_FACTOR), the scales' runs interleaved.
//   --quick measures each figure for a tenth of the time and fewer runs, for a look rather
//   than a verdict.
//   --only=program or --only=baseline times only that side of the start-up and slider
//   figures, to be run under a profiler (perf record -g); their ratios are then void.
//   --child runs each chosen figure once and prints its raw figures, for the scales' runs.

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "bench/figures.h"
#include "bench/interval.h"

using namespace tarvelo::bench;

namespace {

using Run = std::function<std::vector<Figure>(const Effort&)>;

// How a group of figures is run: each run at `scale` of the full effort, at least `least` and
// at most `most` runs, and no run begun after `seconds`; `width`, when not 0, is the half width
// its figures' intervals are to be known to, in place of their own.
struct Plan {
  double scale;
  int least, most;
  double seconds;
  double width = 0;
};

const QStringList kScales = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};

// The raw figures of one run of this program as a child, at a screen scale.
std::vector<Figure> ChildRun(const QString& figure, const QString& scale, const Effort& effort) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
  // A screen that the window fits at every scale (the platform's own, 800 pixels a side,
  // holds it at none above 1).
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                     QStringLiteral("offscreen:configfile=" TARVELO_BENCH_SCREEN));
  child.setProcessEnvironment(environment);
  QStringList arguments = {QStringLiteral("--child"), figure,
                           QStringLiteral("--scale=%1").arg(effort.scale)};
  if (effort.quick) arguments << QStringLiteral("--quick-trails");
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), arguments);
  std::vector<Figure> figures;
  if (!child.waitForFinished(600'000) || child.exitCode() != 0) {
    Figure failed;
    failed.name = QStringLiteral("%1 at scale %2: THE RUN FAILED").arg(figure, scale);
    failed.ratio = qInf();
    failed.goal = 0;
    failed.once = true;
    return {failed};
  }
  for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
    const QStringList f = line.split('\t');
    if (f.size() != 9 || f[0] != QLatin1String("F")) continue;
    Figure figureRead;
    figureRead.name = f[1];
    figureRead.ratio = f[2].toDouble();
    figureRead.program = f[3].toDouble();
    figureRead.goal = f[4].toDouble();
    figureRead.plain = f[5] == QLatin1String("1");
    figureRead.once = f[6] == QLatin1String("1");
    figureRead.width = f[7].toDouble();
    figureRead.detail = f[8];
    figures.push_back(figureRead);
  }
  return figures;
}

// One round of the slider figures: a run at each scale, then the event at scale 3 against
// the one at scale 1 from the same round.
std::vector<Figure> SliderScalesRound(const Effort& effort) {
  std::vector<Figure> all;
  double first = 0, last = 0;
  for (const QString& scale : kScales) {
    for (Figure& figure : ChildRun(QStringLiteral("slider"), scale, effort)) {
      if (scale == kScales.front()) first = figure.program;
      if (scale == kScales.back()) last = figure.program;
      all.push_back(std::move(figure));
    }
  }
  Figure growth;
  growth.name = QStringLiteral("value slider event at scale 3 / at scale 1");
  growth.goal = 1.5;
  growth.ratio = first > 0 ? last / first : qInf();
  growth.detail = QStringLiteral("median %1 µs at scale 3, %2 µs at scale 1")
                      .arg(last, 0, 'f', 1)
                      .arg(first, 0, 'f', 1);
  all.push_back(growth);
  return all;
}

std::vector<Figure> CopyScales(const Effort& effort) {
  std::vector<Figure> all;
  for (const QString& scale : kScales) {
    for (Figure& figure : ChildRun(QStringLiteral("copy"), scale, effort))
      all.push_back(std::move(figure));
  }
  return all;
}

struct Judged {
  Figure last;  // the last run's, for its name, goal and detail
  std::vector<double> values;
  Interval interval;
  bool Known() const {
    if (last.once) return true;
    if (last.plain) return (interval.high - interval.low) / 2 <= last.width;
    return interval.relativeHalfWidth <= last.width;
  }
};

Interval Of(const Judged& judged) {
  const std::vector<double>& v = judged.values;
  for (double x : v) {
    if (!std::isfinite(x)) return {qInf(), qInf(), qInf(), v.size(), 0};
  }
  const bool logs =
      !judged.last.plain && std::all_of(v.begin(), v.end(), [](double x) { return x > 0; });
  if (judged.last.once || v.size() == 1) {
    const double last = v.back();
    return {last, last, last, v.size(), 0};
  }
  return logs ? RatioInterval(v) : MeanInterval(v);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const std::map<QString, std::pair<Run, Plan>> all = {
      // Runs of a fifth of a second, near its goal: known to 0.4 %.
      {QStringLiteral("start-up"), {StartUpFigures, {0.25, 10, 100, 40, 0.004}}},
      {QStringLiteral("launch"), {LaunchFigures, {0.25, 5, 20, 60}}},
      {QStringLiteral("slider"), {SliderScalesRound, {0.25, 5, 30, 90}}},
      {QStringLiteral("copy"), {CopyScales, {1, 1, 1, 0}}},
      {QStringLiteral("trail"), {TrailFigures, {0.25, 3, 6, 90}}},
      {QStringLiteral("numbers"), {NumberTextFigures, {0.25, 5, 20, 30}}},
      {QStringLiteral("lines"), {LineFigures, {0.25, 5, 20, 20}}},
      {QStringLiteral("idle"), {IdleFigures, {1, 1, 1, 0}}},
      {QStringLiteral("long-text"), {LongTextFigures, {0.25, 5, 15, 40}}},
  };
  // What a child runs: one run of a figure at the screen scale it was started at.
  const std::map<QString, Run> child = {
      {QStringLiteral("slider"), SliderEventFigures},
      {QStringLiteral("copy"), CopyFigures},
  };
  const QStringList order = {
      QStringLiteral("start-up"), QStringLiteral("launch"), QStringLiteral("slider"),
      QStringLiteral("copy"),     QStringLiteral("trail"),  QStringLiteral("numbers"),
      QStringLiteral("lines"),    QStringLiteral("idle"),   QStringLiteral("long-text")};

  Effort effort;
  bool quick = false;
  bool isChild = false;
  QStringList chosen;
  const QStringList arguments = QApplication::arguments().mid(1);
  for (const QString& argument : arguments) {
    if (argument == QLatin1String("--quick")) {
      quick = true;
    } else if (argument == QLatin1String("--child")) {
      isChild = true;
    } else if (argument == QLatin1String("--quick-trails")) {
      effort.quick = true;
    } else if (argument.startsWith(QLatin1String("--scale="))) {
      effort.scale = argument.mid(8).toDouble();
    } else if (argument.startsWith(QLatin1String("--only="))) {
      effort.only = argument.mid(7);
    } else if (all.count(argument)) {
      chosen << argument;
    } else {
      std::fprintf(stderr, "tarvelo_bench: unknown figure %s; figures: %s\n", qPrintable(argument),
                   qPrintable(order.join(QStringLiteral(", "))));
      return 2;
    }
  }
  if (chosen.isEmpty()) chosen = order;

  if (isChild) {
    for (const QString& name : chosen) {
      const auto found = child.find(name);
      if (found == child.end()) return 2;
      for (const Figure& f : found->second(effort)) {
        std::printf("F\t%s\t%.17g\t%.17g\t%.17g\t%d\t%d\t%.17g\t%s\n", qPrintable(f.name), f.ratio,
                    f.program, f.goal, f.plain ? 1 : 0, f.once ? 1 : 0, f.width,
                    qPrintable(QString(f.detail).replace('\t', ' ').replace('\n', ' ')));
      }
    }
    return 0;
  }

  std::vector<Judged> judged;
  for (const QString& name : order) {
    if (!chosen.contains(name)) continue;
    const auto& [run, plan] = all.at(name);
    Effort once = effort;
    once.quick = quick;
    once.scale = plan.scale * (quick ? 0.1 : 1);
    const int least = quick ? std::min(plan.least, 2) : plan.least;
    const int most = quick ? std::min(plan.most, 3) : plan.most;
    const double seconds = quick ? std::min(plan.seconds, 15.0) : plan.seconds;
    std::fprintf(stderr, "measuring %s...\n", qPrintable(name));
    const std::size_t first = judged.size();
    QElapsedTimer clock;
    clock.start();
    for (int k = 0;; ++k) {
      const std::vector<Figure> figures = run(once);
      for (std::size_t i = 0; i < figures.size(); ++i) {
        if (first + i >= judged.size()) judged.push_back({});
        Judged& j = judged[first + i];
        j.last = figures[i];
        if (plan.width > 0 && !j.last.plain) j.last.width = plan.width;
        j.values.push_back(figures[i].ratio);
        j.interval = Of(j);
      }
      bool known = true;
      bool onceOnly = true;
      for (std::size_t i = first; i < judged.size(); ++i) {
        known = known && judged[i].Known();
        onceOnly = onceOnly && judged[i].last.once;
      }
      const int runs = k + 1;
      if (onceOnly || runs >= most || (runs >= least && known) ||
          static_cast<double>(clock.elapsed()) / 1000 >= seconds) {
        std::fprintf(stderr, "  %d runs in %.1f s\n", runs,
                     static_cast<double>(clock.elapsed()) / 1000);
        break;
      }
    }
  }

  std::printf("\n%-56s %8s %19s %8s  %-12s %s\n", "figure", "value", "95 % interval", "goal",
              "verdict", "runs; the last run's figures");
  int missed = 0, open = 0;
  for (const Judged& j : judged) {
    const Verdict verdict = Judge(j.interval, j.last.goal);
    const bool judge = std::isfinite(j.last.goal);
    const char* said = !judge                        ? "(no goal)"
                       : verdict == Verdict::kMet    ? "met"
                       : verdict == Verdict::kMissed ? "MISSED"
                                                     : "not decided";
    missed += judge && verdict == Verdict::kMissed;
    open += judge && verdict == Verdict::kNotDecided;
    const QString range =
        QStringLiteral("[%1, %2]").arg(j.interval.low, 0, 'f', 3).arg(j.interval.high, 0, 'f', 3);
    std::printf("%-56s %8.3f %19s %8s  %-12s %zu; %s\n", qPrintable(j.last.name),
                j.interval.estimate, qPrintable(range),
                judge ? qPrintable(QStringLiteral("<= %1").arg(j.last.goal, 0, 'f', 2)) : "", said,
                j.values.size(), qPrintable(j.last.detail));
  }
  std::printf("\n%s\n", missed ? "a goal was missed"
                        : open
                            ? qPrintable(QStringLiteral("no goal missed; %1 not decided").arg(open))
                            : "every goal met");
  return missed ? 1 : 0;
}
