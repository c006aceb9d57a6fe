// What the main window looks like on a real X display, read from the pixels the display
// holds: every text whole, the focus frame whole on every control, text and control parts that
// stand out from what is behind them, and every control within reach on a small screen. Run
// under several desktop settings (scale, font, theme, screen size): see CMakeLists.txt.

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QRegion>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <memory>

#include "tests/form1_fixture.h"
#include "window/button.h"
#include "window/look.h"

using namespace tarvelo;
using namespace tarvelo::testing;

namespace {

// The window as the display shows it, client area only, in device pixels.
struct Shot {
  QImage image;
  double ratio = 1;  // device pixels to a logical pixel

  // A rectangle of the window's logical pixels in the shot's pixels.
  QRect Device(const QRect& r) const {
    const int left = static_cast<int>(std::lround(r.left() * ratio));
    const int top = static_cast<int>(std::lround(r.top() * ratio));
    const int right = static_cast<int>(std::lround((r.right() + 1) * ratio));
    const int bottom = static_cast<int>(std::lround((r.bottom() + 1) * ratio));
    return QRect(left, top, right - left, bottom - top) & image.rect();
  }
};

Shot TakeShot(QWidget* window) {
  QCoreApplication::processEvents();
  QTest::qWait(200);  // the display has drawn what the window painted
  QCoreApplication::processEvents();
  Shot shot;
  shot.image =
      window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  shot.ratio = double(shot.image.width()) / window->width();
  return shot;
}

// The part of a control that shows in the window (inside every parent), in the window's
// logical pixels.
QRect Shown(const QWidget* control, const QWidget* window) {
  QRect r(control->mapTo(window, QPoint(0, 0)), control->size());
  for (const QWidget* p = control->parentWidget(); p && p != window; p = p->parentWidget()) {
    r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
  }
  return r & window->rect();
}

// What of a control no other control covers, in the window's logical pixels.
QRegion Uncovered(const QWidget* control, const QWidget* window) {
  QRegion region(Shown(control, window));
  const QWidget* parent = control->parentWidget();
  const QObjectList& siblings = parent->children();
  for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(control)) + 1; i < siblings.size();
       ++i) {
    auto* sibling = qobject_cast<QWidget*>(siblings[i]);
    if (!sibling || !sibling->isVisible() || sibling->objectName().isEmpty()) continue;
    region -= QRect(sibling->mapTo(window, QPoint(0, 0)), sibling->size());
  }
  return region;
}

QRgb MostCommon(const QImage& image, const QRegion& region) {
  QHash<QRgb, int> counts;
  for (const QRect& r : region) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) ++counts[image.pixel(x, y)];
    }
  }
  QRgb best = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) {
      most = it.value();
      best = it.key();
    }
  }
  return best;
}

// The pixels that stand out from the background: the ink of a text (and of any other drawing
// inside the region).
struct Ink {
  QRect extent;
  int count = 0;
  double contrast = 1;  // of the strongest ink against the background
};

Ink InkIn(const QImage& image, const QRegion& region, QRgb background) {
  Ink ink;
  const QColor back(background);
  for (const QRect& r : region) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) {
        const QRgb p = image.pixel(x, y);
        const int distance = std::max({std::abs(qRed(p) - qRed(background)),
                                       std::abs(qGreen(p) - qGreen(background)),
                                       std::abs(qBlue(p) - qBlue(background))});
        if (distance < 96) continue;
        ink.extent |= QRect(x, y, 1, 1);
        ++ink.count;
        ink.contrast = std::max(ink.contrast, toolkit::Contrast(QColor(p), back));
      }
    }
  }
  return ink;
}

bool Framed(const QWidget* control) {
  return qobject_cast<const QLineEdit*>(control) ||
         (qobject_cast<const QPushButton*>(control) && !qobject_cast<const QCheckBox*>(control));
}

// A copy of a control that shows its text alone, with room to spare around it: the same
// kind, text, font, colours and style, wider and taller (a wrapping button only taller, so
// that it wraps alike), on a holder in the form's colours.
struct Spacious {
  std::unique_ptr<QWidget> holder;
  QWidget* copy = nullptr;
};

Spacious SpaciousCopy(const QWidget* control, const QWidget* form) {
  Spacious s;
  s.holder = std::make_unique<QWidget>();
  s.holder->setPalette(form->palette());
  s.holder->setAutoFillBackground(true);
  s.holder->setFont(form->font());
  bool wraps = false;
  if (auto* box = qobject_cast<const QLineEdit*>(control)) {
    auto* copy = new QLineEdit(box->text(), s.holder.get());
    copy->setAlignment(box->alignment());
    s.copy = copy;
  } else if (auto* check = qobject_cast<const QCheckBox*>(control)) {
    s.copy = new QCheckBox(check->text(), s.holder.get());
  } else if (auto* wrap = qobject_cast<const WrapButton*>(control)) {
    s.copy = new WrapButton(wrap->text(), s.holder.get());
    wraps = true;
  } else if (auto* button = qobject_cast<const QPushButton*>(control)) {
    s.copy = new QPushButton(button->text(), s.holder.get());
  } else if (auto* label = qobject_cast<const QLabel*>(control)) {
    auto* copy = new QLabel(label->text(), s.holder.get());
    copy->setAlignment(label->alignment());
    copy->setAutoFillBackground(label->autoFillBackground());
    s.copy = copy;
  }
  s.copy->setStyle(control->style());
  if (control->testAttribute(Qt::WA_SetPalette)) s.copy->setPalette(control->palette());
  s.copy->setFont(control->font());
  const QSize size(wraps ? control->width() : 4 * control->width(), 2 * control->height());
  s.copy->setGeometry(QRect(QPoint(20, 20), size));
  s.holder->resize(size + QSize(40, 40));
  return s;
}

// The ink of a control's text in a shot, inside what shows of it (a framed control's frame
// left out).
Ink TextInk(const Shot& shot, const QRegion& shown, const QRect& place, bool framed) {
  QRegion region = shown;
  if (framed) region &= place.adjusted(2, 2, -2, -2);
  QRegion device;
  for (const QRect& r : region) device |= shot.Device(r);
  return InkIn(shot.image, device, MostCommon(shot.image, device));
}

// The controls that show a text: labels, check boxes, buttons, text boxes.
QList<QWidget*> TextControls(const Window& w) {
  QList<QWidget*> controls;
  for (QWidget* c : w.form->findChildren<QWidget*>()) {
    if (c->objectName().isEmpty() || qobject_cast<QScrollBar*>(c)) continue;
    if (c == w.Get("Picture1")) continue;
    controls << c;
  }
  return controls;
}

// The strongest contrast of any pixel in `region` of the shot against `against`.
double StrongestAgainst(const Shot& shot, const QRect& logical, const QColor& against) {
  const QRect r = shot.Device(logical);
  double best = 1;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      best = std::max(best, toolkit::Contrast(QColor(shot.image.pixel(x, y)), against));
    }
  }
  return best;
}

QColor At(const Shot& shot, QPoint logical) {
  const QRect r = shot.Device(QRect(logical, QSize(1, 1)));
  return QColor(shot.image.pixel(r.center()));
}

QRect Part(QScrollBar* bar, QStyle::SubControl part, const QWidget* window) {
  const QStyleOptionSlider option = BarOption(bar);
  const QRect r = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
  return r.translated(bar->mapTo(window, QPoint(0, 0)));
}

bool Scrolled(const Window& w) {
  return w.form->findChild<QScrollArea*>() != nullptr;
}

}  // namespace

class Form1LookTest : public QObject {
  Q_OBJECT

 private slots:
  void textsWhole_data();
  void textsWhole();
  void focusFramesWhole();
  void textsStandOut();
  void controlPartsStandOut();
  void fitsTheScreenOrScrolls();
  void messageStandsOut();
};

// Every text shows whole: its ink, inside what shows of its control, is all the ink the same
// text shows in a copy of the control with room to spare.
void Form1LookTest::textsWhole_data() {
  QTest::addColumn<QStringList>("crossPoints");
  QTest::newRow("start-up") << QStringList();
  QTest::newRow("3, 7, -9 to the equation: -0.3333, -0.1429, 0.1111")
      << QStringList{QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("-9")};
  QTest::newRow("0.06, 7, -0.09 to the equation: -16.6667, -0.1429, 11.1111")
      << QStringList{QStringLiteral("0.06"), QStringLiteral("7"), QStringLiteral("-0.09")};
}

void Form1LookTest::textsWhole() {
  QFETCH(QStringList, crossPoints);
  Window w;
  w.ShowActive();
  if (Scrolled(w)) QSKIP("the window is larger than the screen");
  if (!crossPoints.isEmpty()) {
    for (int i = 0; i < 3; ++i) {
      w.SetText(qPrintable(QStringLiteral("ABG_TXT(%1)").arg(i)), crossPoints[i]);
    }
    QTest::keyClick(w.form.get(), Qt::Key_P, Qt::AltModifier);
    QVERIFY(w.messages.empty());
  }
  w.Get("Picture1")->setFocus();  // its frame lies over no text
  const Shot shot = TakeShot(w.form.get());
  const double slack = 1 + shot.ratio;
  for (QWidget* control : TextControls(w)) {
    const QString name = control->objectName();
    const QRect place(control->mapTo(w.form.get(), QPoint(0, 0)), control->size());
    const Ink shown = TextInk(shot, Uncovered(control, w.form.get()), place, Framed(control));
    Spacious spacious = SpaciousCopy(control, w.form.get());
    Shot alone;
    alone.image = spacious.holder->grab().toImage().convertToFormat(QImage::Format_RGB32);
    alone.ratio = alone.image.devicePixelRatio();
    alone.image.setDevicePixelRatio(1);
    const Ink whole = TextInk(alone, QRegion(spacious.copy->geometry()), spacious.copy->geometry(),
                              Framed(control));
    const QString what = QStringLiteral("%1 \"%2\": ink %3x%4 (%5 px) of %6x%7 (%8 px)")
                             .arg(name, control->property("text").toString())
                             .arg(shown.extent.width())
                             .arg(shown.extent.height())
                             .arg(shown.count)
                             .arg(whole.extent.width())
                             .arg(whole.extent.height())
                             .arg(whole.count);
    QVERIFY2(whole.count > 0, qPrintable(what));
    QVERIFY2(std::abs(shown.extent.width() - whole.extent.width()) <= slack, qPrintable(what));
    QVERIFY2(std::abs(shown.extent.height() - whole.extent.height()) <= slack, qPrintable(what));
    // A ratio that is not whole lays the ink on other pixels in a copy of another size.
    const double share = shot.ratio == std::floor(shot.ratio) ? 0.9 : 0.8;
    QVERIFY2(shown.count >= share * whole.count, qPrintable(what));
  }
}

// The control that has the focus shows its frame on all four edges of what shows of it, over
// any control in front of it, and the frame stands out from the form around it.
void Form1LookTest::focusFramesWhole() {
  // The desktop's highlight colour where it stands out from the grey form, 3:1 at least (as
  // qt6ct's darker scheme's #12608a does); a dark blue otherwise.
  const QColor desktop = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  const QColor focusColour =
      toolkit::Contrast(desktop, QColor(192, 192, 192)) >= 3 ? desktop : QColor(0x00, 0x30, 0x8c);
  if (qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == QLatin1String("qt6ct")) {
    QCOMPARE(desktop, QColor(0x12, 0x60, 0x8a));
  }
  Window w;
  w.ShowActive();
  QWidget* first = w.Get("ABC_TXT(0)");
  QTRY_VERIFY(first->hasFocus());
  // A form that scrolls opens at its top left: the box with the focus comes into view as the
  // user works in it.
  if (Scrolled(w)) QTest::keyClick(first, Qt::Key_End);
  QSet<QWidget*> visited;
  for (QWidget* control = first; control && !visited.contains(control);
       control = QApplication::focusWidget()) {
    visited.insert(control);
    const QString name = control->objectName();
    const Shot shot = TakeShot(w.form.get());
    const QRect shown = Shown(control, w.form.get());
    QVERIFY2(shown.width() > 8 && shown.height() > 8, qPrintable(name + " does not show"));
    const QRgb highlight = control->palette().color(QPalette::Highlight).rgb();
    QCOMPARE(QColor(highlight), focusColour);
    // A check box's frame lies just left of its square, which starts at the control's edge.
    auto* check = qobject_cast<QCheckBox*>(control);
    const QRect framed = check ? shown.adjusted(-3, 0, 0, 0) & w.form->rect() : shown;
    const QRect r = shot.Device(framed);
    const int band = static_cast<int>(std::lround(2 * shot.ratio));
    const std::array<QRect, 4> edges = {QRect(r.left(), r.top(), r.width(), band),
                                        QRect(r.left(), r.bottom() - band + 1, r.width(), band),
                                        QRect(r.left(), r.top(), band, r.height()),
                                        QRect(r.right() - band + 1, r.top(), band, r.height())};
    const char* edgeName[] = {"top", "bottom", "left", "right"};
    for (int e = 0; e < 4; ++e) {
      int hits = 0;
      const QRect& edge = edges[e];
      for (int y = edge.top(); y <= edge.bottom(); ++y) {
        for (int x = edge.left(); x <= edge.right(); ++x)
          hits += shot.image.pixel(x, y) == highlight;
      }
      const double share = double(hits) / (edge.width() * edge.height());
      QVERIFY2(share >= 0.9, qPrintable(QStringLiteral("%1: %2 edge %3% in the frame colour")
                                            .arg(name, edgeName[e])
                                            .arg(100 * share)));
    }
    if (check) {
      QStyleOptionButton option;
      option.initFrom(check);
      const QRect square = check->style()
                               ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check)
                               .translated(check->mapTo(w.form.get(), QPoint(0, 0)));
      const QRect edge =
          shot.Device(QRect(square.left(), square.top() + 2, 1, square.height() - 4));
      int covered = 0;
      for (int y = edge.top(); y <= edge.bottom(); ++y) {
        for (int x = edge.left(); x <= edge.right(); ++x)
          covered += shot.image.pixel(x, y) == highlight;
      }
      QVERIFY2(covered == 0, qPrintable(name + QStringLiteral(": the frame covers the square")));
    }
    // Against the form just outside the frame where the form is there.
    const QColor frame(highlight);
    const QColor form = w.form->palette().color(QPalette::Window);
    QVERIFY2(toolkit::Contrast(frame, form) >= 3, qPrintable(name));
    QTest::keyClick(control, Qt::Key_Tab);
  }
  QCOMPARE(visited.size(), 31);  // every control that takes the focus
}

// Every text at least 4.5:1 against what is behind it.
void Form1LookTest::textsStandOut() {
  Window w;
  w.ShowActive();
  if (Scrolled(w)) QSKIP("the window is larger than the screen");
  w.Get("Picture1")->setFocus();
  const Shot shot = TakeShot(w.form.get());
  for (QWidget* control : TextControls(w)) {
    const QRect place(control->mapTo(w.form.get(), QPoint(0, 0)), control->size());
    const Ink ink = TextInk(shot, Uncovered(control, w.form.get()), place, Framed(control));
    QVERIFY2(ink.contrast >= 4.5,
             qPrintable(QStringLiteral("%1: %2:1").arg(control->objectName()).arg(ink.contrast)));
  }
}

// Every part of a control at least 3:1 against what is next to it: a scroll bar's arrows
// against their buttons, its thumb's edge against the track, its track's edge against the
// form; the edge of every box, button and check box's tick box against the form.
void Form1LookTest::controlPartsStandOut() {
  Window w;
  w.ShowActive();
  if (Scrolled(w)) QSKIP("the window is larger than the screen");
  w.Get("Picture1")->setFocus();
  const Shot shot = TakeShot(w.form.get());
  QWidget* form = w.form.get();
  const QColor formColour = At(shot, QPoint(2, 2));
  QCOMPARE(formColour, QColor(192, 192, 192));
  const auto check = [](double contrast, const QString& what) {
    QVERIFY2(contrast >= 3, qPrintable(QStringLiteral("%1: %2:1").arg(what).arg(contrast)));
  };
  for (QScrollBar* bar : form->findChildren<QScrollBar*>()) {
    const QString name = bar->objectName();
    if (name.isEmpty()) continue;
    for (const QStyle::SubControl arrow :
         {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
      const QRect button = Part(bar, arrow, form);
      const QColor back = At(shot, button.topLeft() + QPoint(3, 3));
      check(StrongestAgainst(shot, button.adjusted(2, 2, -2, -2), back), name + " arrow");
    }
    const QRect thumb = Part(bar, QStyle::SC_ScrollBarSlider, form);
    const QRect track = Part(bar, QStyle::SC_ScrollBarAddPage, form);
    const QColor trackColour = At(shot, track.center());
    const QRect thumbEdge = bar->orientation() == Qt::Horizontal
                                ? QRect(thumb.right() - 2, thumb.center().y(), 5, 1)
                                : QRect(thumb.center().x(), thumb.bottom() - 2, 1, 5);
    check(StrongestAgainst(shot, thumbEdge, trackColour), name + " thumb");
    // The track's edge that meets the form: a bar's left edge (the form is left of all).
    const QRect place(bar->mapTo(form, QPoint(0, 0)), bar->size());
    const QColor outside = At(shot, QPoint(place.left() - 1, place.center().y()));
    if (outside == formColour) {
      check(StrongestAgainst(shot, QRect(place.left(), place.center().y(), 2, 1), outside),
            name + " edge");
    }
  }
  for (QWidget* control : TextControls(w)) {
    const QString name = control->objectName();
    QRect edge;
    QColor outside;
    const QRect place(control->mapTo(form, QPoint(0, 0)), control->size());
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
      QStyleOptionButton option;
      option.initFrom(box);
      const QRect tick = box->style()
                             ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                             .translated(place.topLeft());
      edge = QRect(tick.left(), tick.center().y(), 2, 1);
      outside = At(shot, QPoint(tick.left() - 2, tick.center().y()));
    } else if (Framed(control)) {
      edge = QRect(place.center().x(), place.bottom() - 1, 1, 2);
      outside = At(shot, QPoint(place.center().x(), place.bottom() + 1));
    } else {
      continue;
    }
    if (outside != formColour) continue;  // another control lies next to it there
    check(StrongestAgainst(shot, edge, outside), name + " edge");
  }
}

// Where the window fits the screen's available area it keeps its size and shows its form
// as it is; where it does not, it fits the area, and each control that takes the focus
// comes into view when Tab reaches it.
void Form1LookTest::fitsTheScreenOrScrolls() {
  Window w;
  w.ShowActive();
  QTest::qWait(300);
  const QRect available = w.form->screen()->availableGeometry();
  const QSize outer = w.form->frameGeometry().size();
  const bool fits =
      TwipsToPixels(12000) <= available.width() && TwipsToPixels(8500) <= available.height();
  if (fits) {
    QCOMPARE(outer, QSize(800, 567));
    QVERIFY(!Scrolled(w));
    return;
  }
  QVERIFY(Scrolled(w));
  QVERIFY2(outer.width() <= available.width() && outer.height() <= available.height(),
           qPrintable(QStringLiteral("%1x%2 on %3x%4")
                          .arg(outer.width())
                          .arg(outer.height())
                          .arg(available.width())
                          .arg(available.height())));
  auto* scroller = w.form->findChild<QScrollArea*>();
  // It opens at the form's top left, the title banner in view, and scrolls as far as the
  // form's client area (the outer size less the frame) and no further.
  QCOMPARE(scroller->horizontalScrollBar()->value(), 0);
  QCOMPARE(scroller->verticalScrollBar()->value(), 0);
  const QSize frame = outer - w.form->size();
  const QSize client = QSize(TwipsToPixels(12000), TwipsToPixels(8500)) - frame;
  QCOMPARE(scroller->widget()->size(), client);
  // Where the screen has room beside (or below) the window for the scroll bar of the one way
  // the form scrolls, the window takes it: the bar covers none of the form, the other way
  // does not scroll, and the captions at the form's edge show whole.
  const QSize room = available.size() - frame;
  QScrollBar* down = scroller->verticalScrollBar();
  QScrollBar* across = scroller->horizontalScrollBar();
  const QString sizes = QStringLiteral("form %1x%2, view %3x%4, room %5x%6")
                            .arg(client.width())
                            .arg(client.height())
                            .arg(scroller->viewport()->width())
                            .arg(scroller->viewport()->height())
                            .arg(room.width())
                            .arg(room.height());
  if (client.height() > room.height() &&
      client.width() + down->sizeHint().width() <= room.width()) {
    QVERIFY2(down->isVisible() && !across->isVisible(), qPrintable(sizes));
    QVERIFY2(scroller->viewport()->width() >= client.width(), qPrintable(sizes));
  }
  if (client.width() > room.width() &&
      client.height() + across->sizeHint().height() <= room.height()) {
    QVERIFY2(across->isVisible() && !down->isVisible(), qPrintable(sizes));
    QVERIFY2(scroller->viewport()->height() >= client.height(), qPrintable(sizes));
  }
  // Its scroll bars keep their arrows and tracks under any desktop style, as the sliders do,
  // the arrows standing out from their buttons.
  const Shot opened = TakeShot(w.form.get());
  for (QScrollBar* bar : {scroller->horizontalScrollBar(), scroller->verticalScrollBar()}) {
    if (!bar->isVisible()) continue;
    for (const QStyle::SubControl arrow :
         {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
      const QRect button = Part(bar, arrow, w.form.get());
      QVERIFY2(button.width() >= 8 && button.height() >= 8, "the form's scroll bar has arrows");
      const QColor back = At(opened, button.topLeft() + QPoint(3, 3));
      const double contrast = StrongestAgainst(opened, button.adjusted(2, 2, -2, -2), back);
      QVERIFY2(contrast >= 3, qPrintable(QStringLiteral("arrow %1:1").arg(contrast)));
    }
  }
  // Each control that takes the focus comes whole into view, going forward with Tab and back
  // with Shift+Tab: whole, where it is no larger than the view, inside the form's client area
  // (a check box runs past it), its focus frame too.
  const QRect view(scroller->viewport()->mapTo(w.form.get(), QPoint(0, 0)),
                   scroller->viewport()->size());
  const auto wholeInView = [&](QWidget* control) {
    const QRect place =
        QRect(control->mapTo(w.form.get(), QPoint(0, 0)), control->size()) &
        QRect(scroller->widget()->mapTo(w.form.get(), QPoint(0, 0)), scroller->widget()->size());
    const QRect shown = place & view;
    return shown.width() >= std::min(place.width(), view.width()) &&
           shown.height() >= std::min(place.height(), view.height());
  };
  // The box that has the focus at the start, out of view at the bottom left, comes into view
  // with the first key the user presses in it.
  QWidget* first = w.Get("ABC_TXT(0)");
  QVERIFY(first->hasFocus());
  QTest::keyClick(first, Qt::Key_End);
  QVERIFY(wholeInView(first));
  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    QWidget* control = first;
    QSet<QWidget*> visited;
    while (control && !visited.contains(control)) {
      visited.insert(control);
      QVERIFY2(wholeInView(control), qPrintable(control->objectName()));
      QTest::keyClick(control, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      control = QApplication::focusWidget();
    }
    QCOMPARE(visited.size(), 31);
  }
  // Cross points 3, 7, -9 to the equation, then the focus back to a with Shift+Tab: the box,
  // and its -0.3333, whole in view.
  for (int i = 0; i < 3; ++i) {
    w.SetText(qPrintable(QStringLiteral("ABG_TXT(%1)").arg(i)), QStringList{"3", "7", "-9"}[i]);
  }
  QWidget* convert = w.Get("ABGtoABCD_BTN");
  convert->setFocus(Qt::TabFocusReason);
  QTest::keyClick(convert, Qt::Key_Space);
  QVERIFY(w.messages.empty());
  QCOMPARE(w.Text("ABC_TXT(0)"), QStringLiteral("-0.3333"));
  for (int k = 0; k < 31 && !first->hasFocus(); ++k) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  }
  QVERIFY(first->hasFocus());
  QVERIFY(wholeInView(first));
}

// The message box in the window's colours: its text and its OK's caption at least 4.5:1
// against what is behind them, under every desktop style.
void Form1LookTest::messageStandsOut() {
  Form1 form;  // with the real modal box
  form.show();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QVERIFY(WithMessageBox(form, [&](QMessageBox* box) {
    QVERIFY(QTest::qWaitForWindowExposed(box));
    const Shot shot = TakeShot(box);
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(ok && text);
    for (QWidget* part : {static_cast<QWidget*>(ok), static_cast<QWidget*>(text)}) {
      const QRect place(part->mapTo(box, QPoint(0, 0)), part->size());
      const Ink ink = TextInk(shot, QRegion(place), place, part == ok);
      QVERIFY2(ink.count > 0 && ink.contrast >= 4.5,
               qPrintable(QStringLiteral("%1: %2 px of ink, %3:1")
                              .arg(part == ok ? QStringLiteral("OK") : QStringLiteral("message"))
                              .arg(ink.count)
                              .arg(ink.contrast)));
    }
  }));
}

QTEST_MAIN(Form1LookTest)
#include "test_form1_look.moc"
