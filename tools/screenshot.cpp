// Makes the README's screenshot from the real window: starts Form1 on the offscreen platform,
// moves the cross-point sliders a few steps in three line colours, so that they leave a trail
// of triangles, and saves the window as the program would draw it on a screen.
// Usage: tarvelo_screenshot FILE.png

#include <QAbstractSlider>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "window/form1.h"

namespace {

QScrollBar* Slider(const tarvelo::Form1& window, const char* name) {
  auto* slider = window.findChild<QScrollBar*>(QLatin1String(name));
  if (!slider) qFatal("the window has no slider %s", name);
  return slider;
}

void Step(const tarvelo::Form1& window, const char* name, int steps) {
  QScrollBar* slider = Slider(window, name);
  const auto action =
      steps > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
  for (int i = 0; i < std::abs(steps); ++i) slider->triggerAction(action);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s FILE.png\n", argv[0]);
    return 2;
  }
  // The same picture on every machine, with or without a desktop.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  // A refusal would only show a message box, which is not in the picture; none is expected.
  tarvelo::Form1 window([](const QString& message) {
    std::fprintf(stderr, "unexpected message: %s\n", qPrintable(message));
  });
  window.show();

  Slider(window, "color_HSB(0)")->setValue(0);
  Slider(window, "color_HSB(1)")->setValue(255);
  Slider(window, "color_HSB(2)")->setValue(255);  // cyan
  Step(window, "ABG_HSB(0)", -10);
  Slider(window, "color_HSB(2)")->setValue(0);  // green
  Step(window, "ABG_HSB(1)", 14);
  Slider(window, "color_HSB(0)")->setValue(255);  // yellow
  Step(window, "ABG_HSB(2)", 10);
  QApplication::processEvents();

  const QString file = QString::fromLocal8Bit(argv[1]);
  if (!window.grab().toImage().save(file, "PNG")) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
