// The benchmark program: measures each figure against its baseline in the same run, prints
// the ratios with their goals and exits non-zero when a goal is missed.
//
// Usage: tarvelo_bench [--quick] [FIGURE...]
//   FIGURE is one of start-up, launch, slider, trail, numbers, lines, idle, long-text; all by
//   default.
//   --quick measures each figure for a tenth of the time, for a look rather than a verdict.
//   --only=program or --only=baseline times only that side of the start-up and slider
//   figures, to be run under a profiler (perf record -g); their ratios are then void.

#include <QApplication>
#include <cstdio>
#include <functional>
#include <map>

#include "bench/figures.h"

using namespace tarvelo::bench;

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const std::map<QString, std::function<std::vector<Figure>(const Effort&)>> all = {
      {QStringLiteral("start-up"), StartUpFigures},
      {QStringLiteral("launch"), LaunchFigures},
      {QStringLiteral("slider"), SliderEventFigures},
      {QStringLiteral("trail"), TrailFigures},
      {QStringLiteral("numbers"), NumberTextFigures},
      {QStringLiteral("idle"), IdleFigures},
      {QStringLiteral("lines"), LineFigures},
      {QStringLiteral("long-text"), LongTextFigures},
  };
  const QStringList order = {QStringLiteral("start-up"), QStringLiteral("launch"),
                             QStringLiteral("slider"),   QStringLiteral("trail"),
                             QStringLiteral("numbers"),  QStringLiteral("lines"),
                             QStringLiteral("idle"),     QStringLiteral("long-text")};

  Effort effort;
  QStringList chosen;
  const QStringList arguments = QApplication::arguments().mid(1);
  for (const QString& argument : arguments) {
    if (argument == QLatin1String("--quick")) {
      effort.scale = 0.1;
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

  std::vector<Figure> figures;
  for (const QString& name : order) {
    if (!chosen.contains(name)) continue;
    std::fprintf(stderr, "measuring %s...\n", qPrintable(name));
    for (Figure& figure : all.at(name)(effort)) figures.push_back(std::move(figure));
  }

  std::printf("\n%-48s %8s %8s  %s\n", "figure", "ratio", "goal", "measured");
  bool allMet = true;
  for (const Figure& figure : figures) {
    std::printf("%-48s %8.3f %8s  %s%s\n", qPrintable(figure.name), figure.ratio,
                qPrintable(QStringLiteral("<= %1").arg(figure.goal, 0, 'f', 2)),
                qPrintable(figure.detail), figure.Met() ? "" : "  MISSED");
    allMet = allMet && figure.Met();
  }
  std::printf("\n%s\n", allMet ? "every goal met" : "a goal was missed");
  return allMet ? 0 : 1;
}
