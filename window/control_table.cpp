#include "window/control_table.h"

#include <QHash>
#include <QObject>

#include "view/twips.h"

namespace tarvelo::toolkit {
namespace {

struct Kept {
  QRect twips;              // place and size in twips, as last set
  QRect shownTwips;         // what the controls in front leave showing, if kept
  int cursorAfterSet = -1;  // a text box's cursor position as setting its text left it
  double fullPoints = 0;    // the font size the program set, in points; 0 for the default
  QString valueText;        // what a slider's position stands for
};

// Never freed itself, so that no control can outlive it.
QHash<const QWidget*, Kept>& AllKept() {
  static auto* kept = new QHash<const QWidget*, Kept>;
  return *kept;
}

Kept& Keep(QWidget* control) {
  QHash<const QWidget*, Kept>& all = AllKept();
  auto it = all.find(control);
  if (it == all.end()) {
    it = all.insert(control, Kept{});
    QObject::connect(control, &QObject::destroyed, [control] { AllKept().remove(control); });
  }
  return *it;
}

const Kept& KeptFor(const QWidget* control) {
  static const Kept none;
  const auto it = AllKept().constFind(control);
  return it == AllKept().constEnd() ? none : *it;
}

}  // namespace

void Place(QWidget* control, int left, int top, int width, int height) {
  Keep(control).twips = QRect(left, top, width, height);
  const int x = TwipsToPixels(left);
  const int y = TwipsToPixels(top);
  control->setGeometry(x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y);
}

QRect PlaceTwips(const QWidget* control) {
  return KeptFor(control).twips;
}

void KeepShownPart(QWidget* control, int left, int top, int width, int height) {
  Keep(control).shownTwips = QRect(left, top, width, height);
}

QRect ShownPixels(const QWidget* control) {
  const QRect& twips = KeptFor(control).shownTwips;
  if (twips.isNull()) return control->rect();
  // Each edge at the pixel that placing a control there gives it.
  const QPoint topLeft(TwipsToPixels(twips.left()), TwipsToPixels(twips.top()));
  const QPoint end(TwipsToPixels(twips.left() + twips.width()),
                   TwipsToPixels(twips.top() + twips.height()));
  return QRect(topLeft, end - QPoint(1, 1)).translated(-control->pos()) & control->rect();
}

void SetFullFontSize(QWidget* control, double points) {
  Keep(control).fullPoints = points;
}

double FullFontSize(const QWidget* control) {
  return KeptFor(control).fullPoints;
}

void KeepCursorAfterSet(QWidget* box, int position) {
  Keep(box).cursorAfterSet = position;
}

int CursorAfterSet(const QWidget* box) {
  return KeptFor(box).cursorAfterSet;
}

void KeepValueText(QWidget* slider, const QString& text) {
  Keep(slider).valueText = text;
}

QString ValueText(const QWidget* slider) {
  return KeptFor(slider).valueText;
}

}  // namespace tarvelo::toolkit
