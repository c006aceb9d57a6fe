// Start-up: from creating the window to its first painted frame, against the same controls
// created plainly (kinds, places, sizes, fonts, colours and texts as the program's window
// shows them at start-up) and shown. Program and baseline take turns, and each window is
// destroyed outside the timed part.

#include <memory>

#include "bench/figures.h"
#include "bench/measure.h"
#include "bench/plain_window.h"
#include "window/form1.h"
#include "window/picture_box.h"

namespace tarvelo::bench {

std::vector<Figure> StartUpFigures(const Effort& effort) {
  const auto noMessage = [](const QString&) {};
  WindowLook look;
  {
    Form1 reference(noMessage);
    look = ReadLook(reference, reference.Picture().Image());
  }

  const auto program = [&] {
    const Clock::time_point start = Clock::now();
    auto window = std::make_unique<Form1>(noMessage);
    ShowAndWaitForFirstFrame(window.get());
    const double time = MicrosecondsSince(start);
    return std::make_pair(time, std::unique_ptr<QWidget>(std::move(window)));
  };
  const auto plain = [&] {
    const Clock::time_point start = Clock::now();
    auto window = std::make_unique<PlainWindow>(look);
    ShowAndWaitForFirstFrame(window.get());
    const double time = MicrosecondsSince(start);
    return std::make_pair(time, std::unique_ptr<QWidget>(std::move(window)));
  };

  // A few untimed rounds load fonts, styles and the toolkit's caches for both.
  for (int k = 0; k < 3; ++k) {
    program();
    plain();
  }

  Samples programTimes, plainTimes;
  const int rounds = effort.Count(200);
  for (int k = 0; k < rounds; ++k) {
    for (int side = 0; side < 2; ++side) {
      if ((side == 0) == (k % 2 == 0)) {
        if (effort.Runs(false)) programTimes.Add(program().first);
      } else {
        if (effort.Runs(true)) plainTimes.Add(plain().first);
      }
    }
  }

  Figure figure;
  figure.name = QStringLiteral("start-up to the first painted frame");
  figure.goal = 1.05;
  figure.ratio = programTimes.Median() / plainTimes.Median();
  figure.detail = QStringLiteral("median %1 ms (plain controls %2 ms), %3 rounds")
                      .arg(programTimes.Median() / 1000, 0, 'f', 2)
                      .arg(plainTimes.Median() / 1000, 0, 'f', 2)
                      .arg(rounds);
  return {figure};
}

}  // namespace tarvelo::bench
