// What the main window shows a person, and what it tells a screen reader: one step per click
// also into the message, every number's start in view, a visible focus, the controls in front
// where they overlap, and names and descriptions that say what is shown.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSet>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QWheelEvent>
#include <QWindow>

#include "model/number_text.h"
#include "tests/form1_fixture.h"
#include "window/toolkit.h"

using namespace tarvelo;
using namespace tarvelo::testing;

namespace {

QString AccessibleName(QWidget* control) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
  return iface ? iface->text(QAccessible::Name) : QString();
}

int CountColour(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

}  // namespace

class Form1ScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void heldClickIntoMessageIsOneStep_data();
  void heldClickIntoMessageIsOneStep();
  void heldClickIntoRealMessageBoxIsOneStep();
  void holdingAnArrowAwayFromMessagesRepeats();
  void eachValueSliderTakesItsOwnCheckBox_data();
  void eachValueSliderTakesItsOwnCheckBox();
  void overlappingControlsInFront_data();
  void overlappingControlsInFront();
  void windowSizeOnScreen();
  void programWrittenTextShowsItsStart_data();
  void programWrittenTextShowsItsStart();
  void typingOnAfterTheScaleIsPutBack();
  void focusIsVisible_data();
  void focusIsVisible();
  void accessibleNamesSayWhatIsShown();
  void screenReaderFindsEachControlOnce();
  void slidersSayWhatTheirPositionStandsFor_data();
  void slidersSayWhatTheirPositionStandsFor();
  void titleNameFollowsLineColour();
  void pictureDescriptionFollowsRedrawsAndClears();
  void messageBoxInTheFormsColours();
  void focusFrameInTheDesktopsHighlight_data();
  void focusFrameInTheDesktopsHighlight();
  void rightToLeftDesktopLeavesTheFormAsItIs();
  void smallerWindowScrollsTheForm();
  void wheelStaysWithTheScrollingForm();
  void givenWindowSizeIsKept();
};

// A press held on an arrow or in the trough while the message is up: the stand-in keeps its
// own event loop running for a while, as a modal box does until OK is pressed.
void Form1ScreenTest::heldClickIntoMessageIsOneStep_data() {
  QTest::addColumn<QString>("slider");
  QTest::addColumn<int>("part");
  QTest::addColumn<int>("start");     // the slider's value before the click
  QTest::addColumn<QString>("zero");  // an entry set to 0 first, if any
  const int arrow = QStyle::SC_ScrollBarAddLine;
  const int trough = QStyle::SC_ScrollBarAddPage;
  QTest::newRow("cross point arrow onto its middle") << "ABG_HSB(0)" << arrow << 99 << "";
  QTest::newRow("cross point trough onto its middle") << "ABG_HSB(0)" << trough << 99 << "";
  QTest::newRow("coefficient arrow, b is 0") << "ABC_HSB(0)" << arrow << 100 << "ABC_TXT(1)";
  QTest::newRow("d trough, c is 0") << "D_HSB" << trough << 100 << "ABC_TXT(2)";
  QTest::newRow("scale arrow, a is 0") << "Area_VSB" << arrow << 50 << "ABC_TXT(0)";
}

void Form1ScreenTest::heldClickIntoMessageIsOneStep() {
  QFETCH(QString, slider);
  QFETCH(int, part);
  QFETCH(int, start);
  QFETCH(QString, zero);
  Window w(/*messageMilliseconds=*/900);  // past the press-and-hold delay and many repeats
  w.ShowActive();
  auto* bar = w.Get<QScrollBar>(slider);
  bar->setValue(start);
  if (!zero.isEmpty()) w.Get<QLineEdit>(zero)->setText(QStringLiteral("0"));
  w.messages.clear();
  QSignalSpy changes(bar, &QScrollBar::valueChanged);

  const QPoint at = Centre(bar, static_cast<QStyle::SubControl>(part));
  QTest::mousePress(bar, Qt::LeftButton, {}, at);  // the message opens and is answered here
  QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
  QTest::qWait(300);

  QCOMPARE(changes.count(), 1);
  QCOMPARE(bar->value(), start + 1);
  QCOMPARE(w.messages.size(), std::size_t{1});
  QCOMPARE(w.messages[0].message, kZeroMessage);
  QCOMPARE(w.mostOpen, 1);
}

void Form1ScreenTest::heldClickIntoRealMessageBoxIsOneStep() {
  Form1 form;  // with the real modal box
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.findChild<QLineEdit*>(QStringLiteral("ABC_TXT(1)"))->setText(QStringLiteral("0"));
  auto* bar = form.findChild<QScrollBar*>(QStringLiteral("ABC_HSB(0)"));
  QSignalSpy changes(bar, &QScrollBar::valueChanged);

  // Answers each box after it has been up for 900 ms, and counts the boxes.
  int boxes = 0;
  int mostAtOnce = 0;
  QMessageBox* current = nullptr;
  int ticks = 0;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    int shown = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      shown += qobject_cast<QMessageBox*>(top) && top->isVisible() ? 1 : 0;
    }
    mostAtOnce = std::max(mostAtOnce, shown);
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (box != current) {
      current = box;
      ++boxes;
      ticks = 0;
    }
    if (++ticks == 9) box->button(QMessageBox::Ok)->click();
    if (boxes > 3) {  // box after box: end the press, answer them all, and fail below
      QTest::mouseRelease(bar, Qt::LeftButton, {}, Centre(bar, QStyle::SC_ScrollBarAddLine));
      while (auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        open->done(QMessageBox::Ok);
        QApplication::processEvents();
      }
    }
  });
  answer.start(100);

  const QPoint at = Centre(bar, QStyle::SC_ScrollBarAddLine);
  QTest::mousePress(bar, Qt::LeftButton, {}, at);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
  QTest::qWait(300);
  answer.stop();

  QCOMPARE(boxes, 1);
  QCOMPARE(mostAtOnce, 1);
  QCOMPARE(changes.count(), 1);
  QCOMPARE(bar->value(), 101);
}

// Away from any message, a held arrow repeats as a scroll bar does.
void Form1ScreenTest::holdingAnArrowAwayFromMessagesRepeats() {
  Window w;
  w.ShowActive();
  auto* bar = w.Get<QScrollBar>("ABC_HSB(0)");
  const QPoint at = Centre(bar, QStyle::SC_ScrollBarAddLine);
  QTest::mousePress(bar, Qt::LeftButton, {}, at);
  QTRY_VERIFY(bar->value() >= 103);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
  const int released = bar->value();
  QTest::qWait(200);
  QCOMPARE(bar->value(), released);
  QVERIFY(w.messages.empty());
}

// With one check box ticked, each of the seven value sliders steps once from its start
// position to 101: only the slider paired with the ticked box gives the reciprocal.
void Form1ScreenTest::eachValueSliderTakesItsOwnCheckBox_data() {
  QTest::addColumn<QString>("ticked");
  for (const char* name : {"ABC_CHK(0)", "ABC_CHK(1)", "ABC_CHK(2)", "D_CHK", "ABG_CHK(0)",
                           "ABG_CHK(1)", "ABG_CHK(2)"}) {
    QTest::newRow(name) << name;
  }
}

void Form1ScreenTest::eachValueSliderTakesItsOwnCheckBox() {
  QFETCH(QString, ticked);
  struct Row {
    const char* slider;
    const char* check;
    const char* entry;
    const char* linear;      // the value at position 101
    const char* reciprocal;  // the same, "Exp 1/t" ticked
  };
  const Row rows[] = {
      {"ABC_HSB(0)", "ABC_CHK(0)", "ABC_TXT(0)", "0.2513", "3.98"},
      {"ABC_HSB(1)", "ABC_CHK(1)", "ABC_TXT(1)", "0.2513", "3.98"},
      {"ABC_HSB(2)", "ABC_CHK(2)", "ABC_TXT(2)", "0.2513", "3.98"},
      {"D_HSB", "D_CHK", "D_TXT", "0.2513", "3.98"},
      {"ABG_HSB(0)", "ABG_CHK(0)", "ABG_TXT(0)", "0.01", "100"},
      {"ABG_HSB(1)", "ABG_CHK(1)", "ABG_TXT(1)", "0.01", "100"},
      {"ABG_HSB(2)", "ABG_CHK(2)", "ABG_TXT(2)", "0.01", "100"},
  };
  Window w;
  w.ShowActive();
  QTest::mouseClick(w.Get<QCheckBox>(ticked), Qt::LeftButton);
  for (const Row& row : rows) {
    QCOMPARE(w.Get<QCheckBox>(row.check)->isChecked(), ticked == QLatin1String(row.check));
  }
  for (const Row& row : rows) {
    auto* bar = w.Get<QScrollBar>(row.slider);
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->value(), 101);
    const bool own = ticked == QLatin1String(row.check);
    QVERIFY2(w.Text(row.entry) == QLatin1String(own ? row.reciprocal : row.linear), row.slider);
  }
}

// Where two controls overlap, the one in front takes the click there.
void Form1ScreenTest::overlappingControlsInFront_data() {
  QTest::addColumn<int>("xTwips");
  QTest::addColumn<int>("yTwips");
  QTest::addColumn<QString>("front");
  QTest::newRow("label x+ under the b box") << 2750 << 7450 << "ABC_TXT(1)";
  QTest::newRow("label y+ under the c box") << 5250 << 7450 << "ABC_TXT(2)";
  QTest::newRow("label z+ under the d box") << 7750 << 7450 << "D_TXT";
  QTest::newRow("label x+ alone") << 2100 << 7450 << "Label(0)";
  QTest::newRow("alpha slider over its box") << 9200 << 2550 << "ABG_HSB(0)";
  QTest::newRow("beta slider over its box") << 9200 << 3350 << "ABG_HSB(1)";
  QTest::newRow("gamma slider over its box") << 9200 << 4150 << "ABG_HSB(2)";
  QTest::newRow("alpha box below its slider") << 9200 << 2700 << "ABG_TXT(0)";
}

void Form1ScreenTest::overlappingControlsInFront() {
  QFETCH(int, xTwips);
  QFETCH(int, yTwips);
  QFETCH(QString, front);
  Window w;
  w.ShowActive();
  QWidget* hit = w.form->childAt(TwipsToPixels(xTwips), TwipsToPixels(yTwips));
  while (hit && hit->objectName().isEmpty()) hit = hit->parentWidget();
  QVERIFY(hit);
  QCOMPARE(hit->objectName(), front);
}

// 12000 by 8500 twips outside, frame included: 800 by 567 pixels on the screen.
void Form1ScreenTest::windowSizeOnScreen() {
  Window w;
  w.ShowActive();
  QCOMPARE(w.form->windowHandle()->frameGeometry().size(), QSize(800, 567));
  QCOMPARE(w.form->frameGeometry().size(), QSize(800, 567));
}

void Form1ScreenTest::programWrittenTextShowsItsStart_data() {
  QTest::addColumn<int>("how");
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("text");
  QTest::newRow("conversion writes -0.3333") << 0 << "ABC_TXT(0)"
                                             << "-0.3333";
  QTest::newRow("conversion writes 46.0829") << 1 << "ABC_TXT(0)"
                                             << "46.0829";
  QTest::newRow("coefficient slider writes -0.7538") << 2 << "ABC_TXT(1)"
                                                     << "-0.7538";
  QTest::newRow("d slider writes -0.7538") << 3 << "D_TXT"
                                           << "-0.7538";
}

void Form1ScreenTest::programWrittenTextShowsItsStart() {
  QFETCH(int, how);
  QFETCH(QString, box);
  QFETCH(QString, text);
  Window w;
  w.ShowActive();
  auto* entry = w.Get<QLineEdit>(box);
  const auto step = [&w](const char* name, Qt::Key key) {
    auto* bar = w.Get<QScrollBar>(name);
    bar->setFocus();
    QTest::keyClick(bar, key);
  };
  switch (how) {
    case 0:
      w.SetText("ABG_TXT(0)", QStringLiteral("3"));
      w.Click("ABGtoABCD_BTN");
      break;
    case 1:
      w.SetText("ABG_TXT(0)", QStringLiteral("-0.0217"));
      w.Click("ABGtoABCD_BTN");
      break;
    case 2:
      step("ABC_HSB(1)", Qt::Key_Left);
      break;
    case 3:
      step("D_HSB", Qt::Key_Left);
      break;
  }
  QCOMPARE(entry->text(), text);
  QVERIFY2(QFontMetrics(entry->font()).horizontalAdvance(text) <= entry->contentsRect().width(),
           "the box is set in a type that shows the whole text");
  QVERIFY(!entry->hasFocus());
  const QImage shown = entry->grab().toImage();
  entry->home(false);
  const QImage fromStart = entry->grab().toImage();
  QVERIFY(shown == fromStart);
}

// The scale field puts 1 back into a field that reads as zero while the user types in it; the
// 1 stands selected, so the typing goes on in its place, and the field shows the selection.
void Form1ScreenTest::typingOnAfterTheScaleIsPutBack() {
  Window w;
  w.ShowActive();
  auto* field = w.Get<QLineEdit>("MaxArea_TXT");
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("0"));
  QCOMPARE(field->text(), QStringLiteral("1"));
  QCOMPARE(field->selectedText(), QStringLiteral("1"));
  QTest::keyClicks(field, QStringLiteral("5"));
  QCOMPARE(field->text(), QStringLiteral("5"));
  QCOMPARE(w.form->Scale(), 5.0);
}

void Form1ScreenTest::focusIsVisible_data() {
  QTest::addColumn<QString>("name");
  for (const char* name :
       {"ABG_HSB(1)", "Area_VSB", "color_HSB(0)", "D_HSB", "ABC_CHK(0)", "ABG_CHK(2)", "exit_BTN",
        "ABCDtoABG_BTN", "ABC_TXT(1)", "MaxArea_TXT", "Picture1"}) {
    QTest::newRow(name) << name;
  }
}

// Taking the focus paints a frame in the highlight colour, and moves or resizes nothing.
void Form1ScreenTest::focusIsVisible() {
  QFETCH(QString, name);
  Window w;
  w.ShowActive();
  QWidget* control = w.Get(name);
  QVERIFY(!control->hasFocus());
  const QRect place = control->geometry();
  // The frame is drawn over the controls, on and around the control's edges.
  QWidget* form = control->parentWidget();
  const QRect around = place.adjusted(-3, -3, 3, 3);
  const QImage before = form->grab(around).toImage();
  control->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(control->hasFocus());
  const QImage after = form->grab(around).toImage();
  QCOMPARE(control->geometry(), place);
  QCOMPARE(after.size(), before.size());
  const QRgb highlight = control->palette().color(QPalette::Highlight).rgb();
  const int added = CountColour(after, highlight) - CountColour(before, highlight);
  QVERIFY2(added >= control->width() + control->height(), qPrintable(QString::number(added)));
}

// What a control shows is part of its accessible name, so that a screen reader says what the
// eye reads, and speech input finds the control by it.
void Form1ScreenTest::accessibleNamesSayWhatIsShown() {
  Window w;
  for (QWidget* control : w.form->findChildren<QWidget*>()) {
    if (control->objectName().isEmpty()) continue;  // the parts inside a control
    const QString name = AccessibleName(control);
    QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
    QString shown;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) shown = button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) shown = label->text();
    shown.remove(QLatin1Char('&'));
    shown = shown.simplified();
    QVERIFY2(name.contains(shown, Qt::CaseInsensitive),
             qPrintable(control->objectName() + QStringLiteral(": ") + name));
  }
}

// The accessibility tree: the window a frame named for the program, holding each control of
// the form once (and nothing else: not the focus frame), each named without spaces at its
// ends; the picture an image with the core's description of it; each scroll bar a slider.
void Form1ScreenTest::screenReaderFindsEachControlOnce() {
  Window w;
  w.ShowActive();
  w.Get("ABG_HSB(1)")->setFocus();  // the focus frame shows
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(w.form.get());
  QVERIFY(window);
  QCOMPARE(window->role(), QAccessible::Window);
  QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Tarvelo"));
  QSet<QString> found;
  for (int i = 0; i < window->childCount(); ++i) {
    QAccessibleInterface* child = window->child(i);
    QVERIFY(child && child->object());
    const QString object = child->object()->objectName();
    QVERIFY2(!object.isEmpty(),
             qPrintable(
                 QStringLiteral("child %1 is no control, role %2").arg(i).arg(int(child->role()))));
    QVERIFY2(!found.contains(object), qPrintable(object));
    found.insert(object);
    QCOMPARE(child->parent(), window);
    const QString name = child->text(QAccessible::Name);
    QVERIFY2(!name.isEmpty() && name == name.trimmed(), qPrintable(object + ": '" + name + "'"));
  }
  QCOMPARE(found.size(), int{form::kControlCount});
  const auto role = [&w](const char* name) {
    return QAccessible::queryAccessibleInterface(w.Get(name))->role();
  };
  QCOMPARE(role("Picture1"), QAccessible::Graphic);
  QCOMPARE(role("Area_VSB"), QAccessible::Slider);
  QCOMPARE(role("color_HSB(2)"), QAccessible::Slider);
  QCOMPARE(role("ABG_HSB(0)"), QAccessible::Slider);
  QCOMPARE(role("CLS_BTN"), QAccessible::Button);
  QCOMPARE(AccessibleName(w.Get("CLS_BTN")), QStringLiteral("Picture Clear C"));
  QCOMPARE(AccessibleName(w.Get("exit_BTN")), QStringLiteral("Exit X"));
  w.Click("ABCDtoABG_BTN");
  QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(w.Get("Picture1"));
  QCOMPARE(picture->text(QAccessible::Description),
           QString::fromStdString(w.form->Core()[form::kPicture1].accessibleDescription));
  QVERIFY(picture->text(QAccessible::Description).startsWith(QLatin1String("Axes, and")));
}

// A slider tells a screen reader what its position stands for, as the core says it: as its
// value and (what a desktop's screen reader reads of it) as its description; after a step,
// the value the step wrote into the slider's box. Its position stays its numeric value.
void Form1ScreenTest::slidersSayWhatTheirPositionStandsFor_data() {
  QTest::addColumn<QString>("slider");
  QTest::addColumn<QString>("tick");  // a check box ticked first, if any
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("box");    // where the step writes its value, if anywhere
  QTest::addColumn<QString>("after");  // what the slider says after the key, if known
  QTest::newRow("a, one step right") << "ABC_HSB(0)"
                                     << "" << int(Qt::Key_Right) << "ABC_TXT(0)"
                                     << "";
  QTest::newRow("d as reciprocal, one step left") << "D_HSB"
                                                  << "D_CHK" << int(Qt::Key_Left) << "D_TXT"
                                                  << "";
  QTest::newRow("beta, one step right") << "ABG_HSB(1)"
                                        << "" << int(Qt::Key_Right) << "ABG_TXT(1)"
                                        << "0.01";
  QTest::newRow("gamma, to its end") << "ABG_HSB(2)"
                                     << "" << int(Qt::Key_End) << "ABG_TXT(2)"
                                     << "";
  QTest::newRow("c as reciprocal, to its start")
      << "ABC_HSB(2)"
      << "ABC_CHK(2)" << int(Qt::Key_Home) << "ABC_TXT(2)"
      << "";
  QTest::newRow("scale, one step down") << "Area_VSB"
                                        << "" << int(Qt::Key_Down) << "MaxArea_TXT"
                                        << "";
  QTest::newRow("red, one step left") << "color_HSB(0)"
                                      << "" << int(Qt::Key_Left) << ""
                                      << "red 254";
}

void Form1ScreenTest::slidersSayWhatTheirPositionStandsFor() {
  QFETCH(QString, slider);
  QFETCH(QString, tick);
  QFETCH(int, key);
  QFETCH(QString, box);
  QFETCH(QString, after);
  Window w;
  w.ShowActive();
  auto* bar = w.Get<QScrollBar>(slider);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar);
  QVERIFY(iface && iface->valueInterface());
  const auto id = [&] {
    for (int i = 0; i < form::kControlCount; ++i) {
      if (QString::fromStdString(w.form->Core()[form::Id(i)].name) == slider) return form::Id(i);
    }
    return form::kNone;
  }();
  QVERIFY(id != form::kNone);
  const auto saysTheCores = [&] {
    const QString said = QString::fromStdString(w.form->Core()[id].valueText);
    QVERIFY(!said.isEmpty());
    QCOMPARE(iface->text(QAccessible::Value), said);
    QVERIFY2(iface->text(QAccessible::Description).startsWith(said),
             qPrintable(iface->text(QAccessible::Description)));
    QCOMPARE(iface->valueInterface()->currentValue().toInt(), bar->value());
  };
  saysTheCores();
  if (slider == QLatin1String("color_HSB(0)")) {
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("red 255"));
  }
  if (!tick.isEmpty()) {
    const QString before = iface->text(QAccessible::Value);
    QTest::mouseClick(w.Get<QCheckBox>(tick), Qt::LeftButton, {}, QPoint(6, 6));
    QVERIFY(w.Get<QCheckBox>(tick)->isChecked());
    saysTheCores();  // the same position now stands for its reciprocal
    QVERIFY(iface->text(QAccessible::Value) != before);
  }
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key(key));
  QVERIFY(w.messages.empty());
  saysTheCores();
  if (!box.isEmpty()) QCOMPARE(iface->text(QAccessible::Value), w.Text(qPrintable(box)));
  if (!after.isEmpty()) QCOMPARE(iface->text(QAccessible::Value), after);
}

void Form1ScreenTest::titleNameFollowsLineColour() {
  Window w;
  w.ShowActive();
  auto* title = w.Get<QLabel>("Title_LBL");
  QCOMPARE(AccessibleName(title), QStringLiteral("Tarvelo 0.1, line colour yellow (255, 255, 0)"));
  auto* red = w.Get<QScrollBar>("color_HSB(0)");
  red->setFocus();
  QTest::keyClick(red, Qt::Key_Left);
  QCOMPARE(AccessibleName(title), QStringLiteral("Tarvelo 0.1, line colour (254, 255, 255)"));
  w.Get<QScrollBar>("color_HSB(1)")->setValue(0);
  w.Get<QScrollBar>("color_HSB(2)")->setValue(0);
  QTest::keyClick(red, Qt::Key_End);
  QCOMPARE(AccessibleName(title), QStringLiteral("Tarvelo 0.1, line colour red (255, 0, 0)"));
}

void Form1ScreenTest::pictureDescriptionFollowsRedrawsAndClears() {
  Window w;
  QWidget* picture = w.Get("Picture1");
  const QString empty = QStringLiteral("Empty: no axes and no triangle.");
  QCOMPARE(picture->accessibleDescription(), empty);

  const auto draw = [&w](const char* alpha, const char* beta, const char* gamma,
                         const char* scale) {
    w.SetText("ABG_TXT(0)", QLatin1String(alpha));
    w.SetText("ABG_TXT(1)", QLatin1String(beta));
    w.SetText("ABG_TXT(2)", QLatin1String(gamma));
    w.SetText("MaxArea_TXT", QLatin1String(scale));
    w.Click("ABGtoABCD_BTN");
  };
  draw("4", "-2", "3", "5");
  QCOMPARE(picture->accessibleDescription(),
           QStringLiteral("Axes, and the triangle of the cross points alpha 4, beta -2, gamma 3 "
                          "at scale 5, all three edges drawn; 1 triangle since the last clear."));

  draw("1.1", "1", "1", "1");
  QCOMPARE(picture->accessibleDescription(),
           QStringLiteral("Axes, and the triangle of the cross points alpha 1.1, beta 1, gamma 1 "
                          "at scale 1, edge beta to gamma drawn, edges alpha to beta and gamma "
                          "to alpha dropped: a corner lies outside the drawing area; "
                          "2 triangles since the last clear."));

  w.Click("CLS_BTN");
  QCOMPARE(picture->accessibleDescription(), empty);

  // A refused conversion still redraws the cross points as they stand.
  w.SetText("ABC_TXT(0)", QStringLiteral("0"));
  w.Click("ABCDtoABG_BTN");
  QCOMPARE(w.messages.size(), std::size_t{1});
  QCOMPARE(picture->accessibleDescription(),
           QStringLiteral("Axes, and the triangle of the cross points alpha 1.1, beta 1, gamma 1 "
                          "at scale 1, edge beta to gamma drawn, edges alpha to beta and gamma "
                          "to alpha dropped: a corner lies outside the drawing area; "
                          "1 triangle since the last clear."));
}

// On a dark desktop the message box takes the window's colours, not the desktop's.
void Form1ScreenTest::messageBoxInTheFormsColours() {
  const QPalette desktop = QApplication::palette();
  const auto restore = qScopeGuard([desktop] { QApplication::setPalette(desktop); });
  QPalette dark = desktop;
  dark.setColor(QPalette::Window, QColor(0x2a, 0x2a, 0x2a));
  dark.setColor(QPalette::WindowText, Qt::white);
  dark.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
  dark.setColor(QPalette::ButtonText, Qt::white);
  QApplication::setPalette(dark);
  Form1 form;  // with the real modal box
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QVERIFY(WithMessageBox(form, [&](QMessageBox* box) {
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText}) {
      QCOMPARE(box->palette().color(role), form.palette().color(role));
    }
    QCOMPARE(box->palette().color(QPalette::Window), QColor(192, 192, 192));
  }));
}

// The focus frame takes the desktop's highlight colour where it stands out from the grey form
// by 3:1 at least, as qt6ct's darker blue does; a lighter one (Adwaita's, Qt's own) gives way
// to the dark blue.
void Form1ScreenTest::focusFrameInTheDesktopsHighlight_data() {
  QTest::addColumn<QColor>("desktop");
  QTest::addColumn<QColor>("frame");
  const QColor darkBlue(0x00, 0x30, 0x8c);
  QTest::newRow("qt6ct darker #12608a") << QColor(0x12, 0x60, 0x8a) << QColor(0x12, 0x60, 0x8a);
  QTest::newRow("deep red #8b0000") << QColor(0x8b, 0, 0) << QColor(0x8b, 0, 0);
  QTest::newRow("Adwaita #3584e4, 2.1:1") << QColor(0x35, 0x84, 0xe4) << darkBlue;
  QTest::newRow("Qt's own #308cc6, 2:1") << QColor(0x30, 0x8c, 0xc6) << darkBlue;
  QTest::newRow("pale yellow") << QColor(0xff, 0xf0, 0x80) << darkBlue;
}

void Form1ScreenTest::focusFrameInTheDesktopsHighlight() {
  QFETCH(QColor, desktop);
  QFETCH(QColor, frame);
  const QPalette before = QApplication::palette();
  const auto restore = qScopeGuard([before] { QApplication::setPalette(before); });
  QPalette palette = before;
  palette.setColor(QPalette::Highlight, desktop);
  QApplication::setPalette(palette);
  Window w;
  w.ShowActive();
  QWidget* control = w.Get("ABC_TXT(1)");
  control->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(control->hasFocus());
  // The frame's outer edge, on the control's top edge.
  const QImage shot = w.form->grab(control->geometry()).toImage();
  const QColor top = shot.pixelColor(shot.width() / 2, 0);
  QCOMPARE(top, frame);
}

// A right-to-left desktop (-reverse) leaves the form as it reads, left to right: every
// control where it is on a left-to-right desktop, the sliders running left to right, and each
// check box's square at its left end, whole in the window.
void Form1ScreenTest::rightToLeftDesktopLeavesTheFormAsItIs() {
  Window leftToRight;
  leftToRight.ShowActive();
  QApplication::setLayoutDirection(Qt::RightToLeft);
  const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
  Window w;
  w.ShowActive();
  for (QWidget* control : w.form->findChildren<QWidget*>()) {
    const QString name = control->objectName();
    if (name.isEmpty()) continue;
    QCOMPARE(control->geometry(), leftToRight.Get(name)->geometry());
    QVERIFY2(control->isLeftToRight(), qPrintable(name));
  }
  for (QCheckBox* box : w.form->findChildren<QCheckBox*>()) {
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect square = box->style()
                             ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                             .translated(box->mapTo(w.form.get(), QPoint(0, 0)));
    QVERIFY2(w.form->rect().contains(square), qPrintable(box->objectName()));
    QVERIFY2(square.left() - box->mapTo(w.form.get(), QPoint(0, 0)).x() < box->width() / 4,
             qPrintable(box->objectName()));
  }
}

namespace {

QScrollArea* Scroller(const Window& w) {
  return w.form->findChild<QScrollArea*>();
}

// The form's client area as the outer size leaves it: 12,000 by 8,500 twips less the frame.
QSize FormClient(const Window& w) {
  const QSize frame = w.form->frameGeometry().size() - w.form->size();
  return QSize(TwipsToPixels(12000), TwipsToPixels(8500)) - frame;
}

}  // namespace

// A window made smaller than the form (by the user, or by the window manager) scrolls the form
// inside it, as far as the form reaches and no further; made large again, it shows the form
// as it is.
void Form1ScreenTest::smallerWindowScrollsTheForm() {
  Window w;
  w.ShowActive();
  QVERIFY(!Scroller(w));
  const QSize full = w.form->size();
  w.form->resize(500, 350);
  QTRY_VERIFY(Scroller(w));
  QCOMPARE(w.form->size(), QSize(500, 350));
  QScrollArea* scroller = Scroller(w);
  QCOMPARE(scroller->widget()->size(), FormClient(w));
  // The control the user works in stays whole in view.
  QWidget* focus = QApplication::focusWidget();
  QVERIFY(focus);
  const QRect place(focus->mapTo(scroller->viewport(), QPoint(0, 0)), focus->size());
  QVERIFY2(scroller->viewport()->rect().contains(place), qPrintable(focus->objectName()));
  w.form->resize(full);
  QTRY_VERIFY(!Scroller(w));
  QCOMPARE(w.form->size(), full);
}

namespace {

// One notch of the wheel up (away from the user) with the pointer over the centre of
// `target`, delivered as the toolkit delivers the desktop's: to the control under the
// pointer, then up its parents while they leave it. (An event sent from here would go to
// the control alone.)
void WheelUp(QWidget* target) {
  const QPoint spot = target->mapToGlobal(target->rect().center());
  for (QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    QWheelEvent wheel(QPointF(w->mapFromGlobal(spot)), QPointF(spot), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
    if (wheel.isAccepted()) return;
  }
}

}  // namespace

// While the form scrolls under the wheel, a slider that comes under the pointer leaves the
// wheel to the form (the blue bar, at 255, stays there, and so does the line colour); a slider
// under the pointer when the wheel starts takes it, and so does every slider where the form
// does not scroll.
void Form1ScreenTest::wheelStaysWithTheScrollingForm() {
  Window w;
  w.ShowActive();
  auto* blue = w.Get<QScrollBar>("color_HSB(2)");
  QCOMPARE(blue->value(), 255);
  WheelUp(blue);  // the form does not scroll: the slider takes the wheel
  QVERIFY(blue->value() < 255);

  Window small;
  small.ShowActive();
  small.form->resize(500, 300);
  QTRY_VERIFY(Scroller(small));
  QScrollBar* down = Scroller(small)->verticalScrollBar();
  down->setValue(down->maximum());
  auto* bar = small.Get<QScrollBar>("color_HSB(2)");
  const Colour line = small.form->LineColour();
  WheelUp(small.Get("Picture1"));  // the form scrolls...
  const int scrolled = down->value();
  QVERIFY2(scrolled < down->maximum(),
           qPrintable(QStringLiteral("%1 of %2, picture in %3")
                          .arg(scrolled)
                          .arg(down->maximum())
                          .arg(small.Get("Picture1")->parentWidget()->metaObject()->className())));
  WheelUp(bar);  // ...and a slider that comes under the pointer leaves the wheel to it
  QCOMPARE(bar->value(), 255);
  QCOMPARE(small.form->LineColour(), line);
  QVERIFY(down->value() < scrolled || down->value() == 0);
  // After a pause the wheel starts anew: on the slider, the slider takes it.
  QTest::qWait(700);
  const int form = down->value();
  WheelUp(bar);
  QVERIFY(bar->value() < 255);
  QCOMPARE(down->value(), form);
}

// -qwindowgeometry 400x300 (a ctest case of its own, in TARVELO_GIVEN_SIZE) gives the window
// its size: it keeps it, and the form scrolls inside it.
void Form1ScreenTest::givenWindowSizeIsKept() {
  const QString given = qEnvironmentVariable("TARVELO_GIVEN_SIZE");
  if (given.isEmpty()) QSKIP("run with -qwindowgeometry (see CMakeLists.txt)");
  const QStringList sides = given.split(QLatin1Char('x'));
  const QSize size(sides[0].toInt(), sides[1].toInt());
  Window w;
  w.ShowActive();
  QTest::qWait(300);  // the frame known, fitted to
  QCOMPARE(w.form->size(), size);
  QVERIFY(Scroller(w));
  QCOMPARE(Scroller(w)->widget()->size(), FormClient(w));
}

QTEST_MAIN(Form1ScreenTest)
#include "test_form1_screen.moc"
