// Drawing the six lines of one redraw: the picture's own line drawing into its pixel buffer,
// against the same lines drawn with QPainter into an image of the same size, the way plain Qt
// would draw them. (The floor of the slider figure draws them the program's way, the faster.)

#include <QImage>

#include "bench/event_plan.h"
#include "bench/figures.h"
#include "bench/measure.h"
#include "view/pixel_buffer.h"
#include "view/projection.h"
#include "window/form1.h"
#include "window/look.h"

namespace tarvelo::bench {

std::vector<Figure> LineFigures(const Effort& effort) {
  EventPlan plan;
  {
    Form1 recorder([](const QString&) {});
    ShowAndWaitForFirstFrame(&recorder);
    plan = RecordPlan(recorder);
  }

  PixelBuffer buffer(kDrawingAreaSide, kDarkGrey);
  // QPainter's fastest target: the format of the window's backing store.
  QImage image(buffer.Width(), buffer.Height(), QImage::Format_RGB32);
  image.fill(ToQColor(kDarkGrey));

  const auto ours = [&buffer](const PlanStep& step) {
    for (const PlanLine& line : step.lines) {
      buffer.Line(static_cast<float>(line.twips.x1()), static_cast<float>(line.twips.y1()),
                  static_cast<float>(line.twips.x2()), static_cast<float>(line.twips.y2()),
                  line.colour);
    }
    buffer.TakeDirty();
  };
  const auto painter = [&image](const PlanStep& step) { PaintLines(image, step.lines); };

  // Each sample is one redraw's lines, repeated so that the clock's resolution does not count.
  constexpr int kRepeat = 20;
  Samples oursTimes, painterTimes;
  const int redraws = effort.Count(20000);
  std::size_t lines = 0;
  for (int k = 0; k < redraws; ++k) {
    const PlanStep& step = plan.steps[static_cast<std::size_t>(k) % plan.steps.size()];
    lines = step.lines.size();
    for (int side = 0; side < 2; ++side) {
      const bool mine = (side == 0) == (k % 2 == 0);
      const Clock::time_point start = Clock::now();
      for (int r = 0; r < kRepeat; ++r) mine ? ours(step) : painter(step);
      (mine ? oursTimes : painterTimes).Add(MicrosecondsSince(start) / kRepeat);
    }
  }

  Figure figure;
  figure.name = QStringLiteral("the lines of one redraw");
  figure.goal = 0.5;
  figure.ratio = oursTimes.Median() / painterTimes.Median();
  figure.detail = QStringLiteral("%1 lines: median %2 µs (QPainter %3 µs), %4 redraws")
                      .arg(lines)
                      .arg(oursTimes.Median(), 0, 'f', 2)
                      .arg(painterTimes.Median(), 0, 'f', 2)
                      .arg(redraws);
  return {figure};
}

}  // namespace tarvelo::bench
