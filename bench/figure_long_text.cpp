// A key typed at the end of a long text in a cross-point box (a paste of 100 kB and of 1 MB of
// digits), against a bare QLineEdit of the same place, font and text. The program's part is
// the whole keystroke: the box's own edit, the core reading the text, the text fitted to the
// box, and the repaint delivered; the floor's is the bare box's edit and repaint. Samples of
// the two alternate.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <limits>

#include "bench/figures.h"
#include "bench/measure.h"
#include "window/form1.h"

namespace tarvelo::bench {
namespace {

void TypeDigit(QLineEdit* box) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
  QApplication::sendEvent(box, &press);
  QApplication::sendEvent(box, &release);
  DeliverPosted();
}

double TimeKey(QLineEdit* box) {
  box->activateWindow();
  box->setFocus();
  box->end(false);
  const Clock::time_point start = Clock::now();
  TypeDigit(box);
  return MicrosecondsSince(start);
}

Figure LongTextFigure(qsizetype length, const QString& size, const Effort& effort) {
  Form1 form;
  ShowAndWaitForFirstFrame(&form);
  auto* box = form.findChild<QLineEdit*>(QStringLiteral("ABG_TXT(0)"));
  QLineEdit bare;
  bare.setGeometry(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()));
  bare.setFont(box->font());
  bare.setAlignment(box->alignment());
  bare.setMaxLength(std::numeric_limits<int>::max());
  ShowAndWaitForFirstFrame(&bare);
  const QString digits(length, QLatin1Char('7'));
  box->setText(digits);
  bare.setText(digits);
  DeliverPosted();

  Samples program;
  Samples floor;
  const int keys = effort.Count(12);
  for (int i = 0; i < keys; ++i) {
    if (effort.Runs(false)) program.Add(TimeKey(box));
    if (effort.Runs(true)) floor.Add(TimeKey(&bare));
  }
  Figure figure;
  figure.name = QStringLiteral("a key typed after %1 of digits in a cross-point box").arg(size);
  figure.ratio = floor.Median() > 0 ? program.Median() / floor.Median() : 0;
  figure.goal = 1.5;
  figure.detail = QStringLiteral("median %1 ms a key, a bare line edit %2 ms")
                      .arg(program.Median() / 1000, 0, 'f', 1)
                      .arg(floor.Median() / 1000, 0, 'f', 1);
  return figure;
}

}  // namespace

std::vector<Figure> LongTextFigures(const Effort& effort) {
  return {LongTextFigure(100'000, QStringLiteral("100 kB"), effort),
          LongTextFigure(1'000'000, QStringLiteral("1 MB"), effort)};
}

}  // namespace tarvelo::bench
