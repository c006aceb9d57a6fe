// The main window driven as a person would: clicks, keys and typing on the real widgets.

#include <QApplication>
#include <QBackingStore>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <random>

#include "form/face_rules.h"
#include "model/recompute.h"
#include "tests/exact_compare.h"
#include "tests/form1_fixture.h"
#include "view/twips.h"
#include "window/control_table.h"
#include "window/fit_text.h"
#include "window/form1.h"
#include "window/look.h"
#include "window/picture_box.h"
#include "window/toolkit.h"

// Drives the main window with synthetic clicks, keys and typed text, then checks what its
// controls, its core and its picture hold afterwards. A typical test builds its own Window, acts
// on the real widgets by object name, and reads back the texts, the recorded messages, the running
// count of lines drawn and the image. Tests that need focus, keys or the backing store call
// ShowActive first. A redraw that keeps the whole triangle counts 6 lines, three axes and three
// edges, so the count tells whether and how often the program drew. A few tests leave the window
// out and check colour conversion, the picture box, repaint areas and text measuring directly.
Q_DECLARE_METATYPE(tarvelo::PixelOrder)

using namespace tarvelo;
using namespace tarvelo::testing;

// Qt Test runs the private slots as tests; a slot named like a test with _data added fills that
// test's table, and the test then runs once for each row. Tests share no window, but they do share
// the process: the clipboard, the icon theme settings and the application object outlive a test,
// so a test that alters the icon theme has to put it back.
class Form1Test : public QObject {
  Q_OBJECT

 private slots:
  void startUpState();
  void textAdvanceIsTheToolkits();
  void startUpGeometry_data();
  void startUpGeometry();
  void startUpLooks();
  void arrowClickConvertsAndDraws();
  void keysAndTroughStepByOne_data();
  void keysAndTroughStepByOne();
  void dragGivesOneChangeOnRelease();
  void aStepRepaintsTheThumbAlone();
  void conversions_data();
  void conversions();
  void zeroProductShowsMessageAndRedrawsOnce_data();
  void zeroProductShowsMessageAndRedrawsOnce();
  void crossPointSliderToMiddleMeetsZero();
  void reciprocalTakesEffectAtNextMove();
  void scaleSliderRunsScaleFieldThenRecomputes();
  void typedScale_data();
  void typedScale();
  void typedScaleDrawsNothing();
  void scaleFieldLeavesThePutBackOneSelected_data();
  void scaleFieldLeavesThePutBackOneSelected();
  void pasteIsNeverCut();
  void iconIsBuiltIn();
  void iconComesFromTheThemeWhereInstalled();
  void colourBarSetsLineColourOnly();
  void bannerTextTakesTheCoresColour_data();
  void bannerTextTakesTheCoresColour();
  void trailStaysUntilCleared();
  void tabOrder();
  void accessKeys_data();
  void accessKeys();
  void keysPressAFocusedButton_data();
  void keysPressAFocusedButton();
  void enterOnOtherControlsDoesNothing_data();
  void enterOnOtherControlsDoesNothing();
  void closingEndsProgram_data();
  void closingEndsProgram();
  void conversionCaptionsFitOnTwoLines();
  void realMessageBoxIsModalWithOneOk();
  void messageHasGlyphs();
  void anyTextIsTolerated();
  void crossPointsReadFromAnyCharacters_data();
  void crossPointsReadFromAnyCharacters();
  void writingTheShownTextResetsTheBox_data();
  void writingTheShownTextResetsTheBox();
  void windowShowsThePictureAfterEachRedraw();
  void densityChangeKeepsTheTrail();
  void colourToQt_data();
  void colourToQt();
  void pictureBoxShowsItsBufferInPlace_data();
  void pictureBoxShowsItsBufferInPlace();
  void repaintCoversDirtyPixels_data();
  void repaintCoversDirtyPixels();
};

// The texts agree with each other, since -1 / 1 is -1 on each axis, but the sliders do not match
// them: a cross-point slider in its middle stands for 0, as crossPointSliderToMiddleMeetsZero
// shows. A window that wrote its texts from the sliders while starting would therefore fail here,
// as would one that drew or converted before the first act.
void Form1Test::startUpState() {
  Window w;
  const Form1& form = *w.form;
  QCOMPARE(form.Direction(), false);
  QCOMPARE(form.Locked(), false);
  QCOMPARE(form.Scale(), 1.0);
  // 65535 is 0x00FFFF with red in the lowest byte: red 255, green 255, blue 0, which is yellow.
  // The blue bar below still starts at 255, so the line colour at the start is not the one the
  // three bars would give.
  QCOMPARE(form.LineColour(), Colour{65535});
  QCOMPARE(form.DrawingAreaSide(), std::int16_t{7000});
  QCOMPARE(form.windowTitle(), QStringLiteral("Tarvelo"));
  QCOMPARE(form.OuterSizeTwips(), QSize(12000, 8500));

  for (const char* name : {"ABC_TXT(0)", "ABC_TXT(1)", "ABC_TXT(2)", "D_TXT", "MaxArea_TXT"}) {
    QCOMPARE(w.Text(name), QStringLiteral("1"));
  }
  for (const char* name : {"ABG_TXT(0)", "ABG_TXT(1)", "ABG_TXT(2)"}) {
    QCOMPARE(w.Text(name), QStringLiteral("-1"));
  }
  struct Range {
    const char* name;
    int min, max, value;
  };
  for (const Range& r : {Range{"ABC_HSB(0)", 1, 200, 100}, Range{"ABC_HSB(1)", 1, 200, 100},
                         Range{"ABC_HSB(2)", 1, 200, 100}, Range{"D_HSB", 1, 200, 100},
                         Range{"ABG_HSB(0)", 0, 200, 100}, Range{"ABG_HSB(1)", 0, 200, 100},
                         Range{"ABG_HSB(2)", 0, 200, 100}, Range{"Area_VSB", 1, 100, 50},
                         Range{"color_HSB(0)", 0, 255, 255}, Range{"color_HSB(1)", 0, 255, 255},
                         Range{"color_HSB(2)", 0, 255, 255}}) {
    const auto* bar = w.Get<QScrollBar>(r.name);
    QVERIFY2(bar->minimum() == r.min && bar->maximum() == r.max && bar->value() == r.value, r.name);
  }
  for (const char* name : {"ABC_CHK(0)", "ABC_CHK(1)", "ABC_CHK(2)", "D_CHK", "ABG_CHK(0)",
                           "ABG_CHK(1)", "ABG_CHK(2)"}) {
    const auto* box = w.Get<QCheckBox>(name);
    QVERIFY2(!box->isChecked() && box->text() == QStringLiteral("Exp 1/t"), name);
  }
  // No line and a blank picture are two separate demands: the count shows that nothing was drawn,
  // the image that nothing is left on the background.
  QCOMPARE(w.Lines(), std::uint64_t{0});
  QVERIFY(IsBlank(w.Image()));
  QVERIFY(w.messages.empty());
}

// The frames are the ones set, not what can be seen of them, and some overlap: Label(1) runs from
// 4000 to 5500 while ABC_TXT(2) begins at 5000.
void Form1Test::startUpGeometry_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("twips");  // left, top, width, height
  QTest::newRow("Picture1") << "Picture1" << QRect(240, 120, 7000, 7000);
  QTest::newRow("Area_VSB") << "Area_VSB" << QRect(7300, 100, 300, 7000);
  QTest::newRow("Title_LBL") << "Title_LBL" << QRect(7700, 0, 4000, 500);
  QTest::newRow("color_HSB(2)") << "color_HSB(2)" << QRect(7700, 1200, 4000, 350);
  QTest::newRow("exit_BTN") << "exit_BTN" << QRect(7700, 1550, 2000, 400);
  QTest::newRow("CLS_BTN") << "CLS_BTN" << QRect(9700, 1550, 2000, 400);
  QTest::newRow("MaxArea_TXT") << "MaxArea_TXT" << QRect(7700, 2000, 1000, 250);
  QTest::newRow("ABG_HSB(1)") << "ABG_HSB(1)" << QRect(7700, 3100, 3000, 300);
  QTest::newRow("ABG_TXT(2)") << "ABG_TXT(2)" << QRect(7700, 4100, 3000, 500);
  QTest::newRow("ABG_CHK(0)") << "ABG_CHK(0)" << QRect(11000, 2300, 1000, 400);
  QTest::newRow("ABCDtoABG_BTN") << "ABCDtoABG_BTN" << QRect(7700, 4700, 2000, 800);
  QTest::newRow("ABGtoABCD_BTN") << "ABGtoABCD_BTN" << QRect(9700, 4700, 2000, 800);
  QTest::newRow("ABC_HSB(2)") << "ABC_HSB(2)" << QRect(7700, 6300, 3000, 300);
  QTest::newRow("ABC_CHK(1)") << "ABC_CHK(1)" << QRect(11000, 5900, 1000, 400);
  QTest::newRow("D_HSB") << "D_HSB" << QRect(7700, 6700, 3000, 300);
  QTest::newRow("D_CHK") << "D_CHK" << QRect(11000, 6700, 1000, 400);
  QTest::newRow("ABC_TXT(0)") << "ABC_TXT(0)" << QRect(0, 7200, 1500, 500);
  QTest::newRow("Label(1)") << "Label(1)" << QRect(4000, 7200, 1500, 500);
  QTest::newRow("ABC_TXT(2)") << "ABC_TXT(2)" << QRect(5000, 7200, 1500, 500);
  QTest::newRow("D_TXT") << "D_TXT" << QRect(7500, 7200, 1500, 500);
  QTest::newRow("LastLabel") << "LastLabel" << QRect(9000, 7200, 1500, 500);
}

// Rounding the edges rather than the sizes makes neighbours meet without a gap. color_HSB(2) ends
// at 1200 + 350 = 1550 twips and exit_BTN begins there; 1550 / 15 = 103.33 puts both at pixel 103,
// so the bar is 23 pixels high and the button, ending at 1950 / 15 = 130, is 27.
void Form1Test::startUpGeometry() {
  QFETCH(QString, name);
  QFETCH(QRect, twips);
  Window w;
  const QWidget* control = w.Get(name.toLatin1().constData());
  QCOMPARE(toolkit::PlaceTwips(control), twips);
  // On screen: 15 twips to a pixel, each edge rounded to the nearest pixel.
  const QRect pixels(TwipsToPixels(twips.left()), TwipsToPixels(twips.top()), 0, 0);
  QCOMPARE(control->geometry().topLeft(), pixels.topLeft());
  // QRect::right() is left + width - 1, the last pixel inside, so 1 is added to get the edge
  // itself. For Picture1 that edge is 7240 / 15 = 482.67, rounded to 483.
  QCOMPARE(control->geometry().right() + 1, TwipsToPixels(twips.left() + twips.width()));
  QCOMPARE(control->geometry().bottom() + 1, TwipsToPixels(twips.top() + twips.height()));
}

void Form1Test::startUpLooks() {
  Window w;
  w.ShowActive();  // the type is fitted to what shows of each control
  QCOMPARE(w.Get<QPushButton>("ABCDtoABG_BTN")->text(),
           QStringLiteral("Equation to Cross Points &E"));
  QCOMPARE(w.Get<QPushButton>("ABGtoABCD_BTN")->text(),
           QStringLiteral("Cross Points to Equation &P"));
  QCOMPARE(w.Get<QPushButton>("exit_BTN")->text(), QStringLiteral("Exit &X"));
  // The ampersand makes C the access key that accessKeys presses, and the two blanks at the end
  // belong to the caption.
  QCOMPARE(w.Get<QPushButton>("CLS_BTN")->text(), QStringLiteral("Picture Clear &C  "));
  QCOMPARE(w.Get<QLabel>("Title_LBL")->text(), QStringLiteral("Tarvelo 0.1"));
  QCOMPARE(w.Get<QLabel>("Label(0)")->text(), QStringLiteral("x+"));
  QCOMPARE(w.Get<QLabel>("Label(2)")->text(), QStringLiteral("z+"));
  QCOMPARE(w.Get<QLabel>("LastLabel")->text(), QStringLiteral("=0"));
  QCOMPARE(w.Get<QLabel>("Title_LBL")->palette().color(QPalette::Window), QColor(255, 255, 0));
  QCOMPARE(w.form->palette().color(QPalette::Window), QColor(192, 192, 192));
  for (const char* name : {"ABC_TXT(1)", "D_TXT", "ABG_TXT(0)", "Label(1)", "LastLabel"}) {
    QVERIFY2(w.Get(name)->font().pointSize() == 21, name);
  }
  // The scale field's 14 points, or a little less where they would not fit its low box.
  const QWidget* scale = w.Get("MaxArea_TXT");
  QVERIFY(scale->font().pointSizeF() <= 14 && scale->font().pointSizeF() >= 12);
}

// One click has to run the whole chain: the bar steps from 100 to 101, its value is written into
// its text, the cross points are worked out from the texts, and the picture is drawn.
void Form1Test::arrowClickConvertsAndDraws() {
  Window w;
  w.ShowActive();
  auto* bar = w.Get<QScrollBar>("ABC_HSB(1)");
  QTest::mouseClick(bar, Qt::LeftButton, {}, Centre(bar, QStyle::SC_ScrollBarAddLine));
  QCOMPARE(bar->value(), 101);
  QCOMPARE(w.Text("ABC_TXT(1)"), QStringLiteral("0.2513"));
  QCOMPARE(w.Text("ABG_TXT(0)"), QStringLiteral("-1"));
  // The cross point comes from the text as shown, with its four decimals: -1 / 0.2513 = -3.9793.
  // Its two neighbours keep -1 because their coefficients are still 1.
  QCOMPARE(w.Text("ABG_TXT(1)"), QStringLiteral("-3.9793"));
  QCOMPARE(w.Text("ABG_TXT(2)"), QStringLiteral("-1"));
  QCOMPARE(w.form->Direction(), true);
  QCOMPARE(w.Lines(), std::uint64_t{4});  // beta at -3.98 leaves the area: edges 4, 5 dropped
  // The x axis in white; its negative end is where the triangle's alpha corner lies.
  QCOMPARE(PixelAt(w.Image(), 3500, 3500), QColor(Qt::white));

  QTest::mouseClick(bar, Qt::LeftButton, {}, Centre(bar, QStyle::SC_ScrollBarSubLine));
  QCOMPARE(bar->value(), 100);
  // One step to the other side of the middle gives the same size with the opposite sign: 99 gives
  // -0.2513 where 101 gave 0.2513.
  QCOMPARE(w.Text("ABC_TXT(1)"), QStringLiteral("-0.2513"));
  QCOMPARE(w.Text("ABG_TXT(1)"), QStringLiteral("3.9793"));
}

void Form1Test::keysAndTroughStepByOne_data() {
  QTest::addColumn<int>("key");  // 0: a click in the trough after the thumb
  QTest::addColumn<int>("expected");
  QTest::newRow("right arrow key") << int(Qt::Key_Right) << 101;
  QTest::newRow("left arrow key") << int(Qt::Key_Left) << 99;
  QTest::newRow("page down key") << int(Qt::Key_PageDown) << 101;
  QTest::newRow("page up key") << int(Qt::Key_PageUp) << 99;
  QTest::newRow("trough click") << 0 << 101;
}

// The page step equals the single step, so Page Down and a click in the trough move the bar by 1
// as an arrow does. Each act must also cause exactly one redraw; a second change signal would show
// as 12 lines.
void Form1Test::keysAndTroughStepByOne() {
  QFETCH(int, key);
  QFETCH(int, expected);
  Window w;
  w.ShowActive();
  auto* bar = w.Get<QScrollBar>("D_HSB");
  QSignalSpy changes(bar, &QScrollBar::valueChanged);
  if (key == 0) {
    const QPoint thumb = Centre(bar, QStyle::SC_ScrollBarSlider);
    const QPoint addPage = Centre(bar, QStyle::SC_ScrollBarAddPage);
    // Without room between the thumb and the far arrow, the click meant for the trough would land
    // on the thumb and the row would test nothing.
    QVERIFY(addPage.x() > thumb.x());
    QTest::mouseClick(bar, Qt::LeftButton, {}, addPage);
  } else {
    bar->setFocus();
    QTest::keyClick(bar, static_cast<Qt::Key>(key));
  }
  QCOMPARE(changes.count(), 1);
  QCOMPARE(bar->value(), expected);
  QCOMPARE(w.Lines(), std::uint64_t{6});
  QCOMPARE(w.form->Direction(), true);
}

// The bar must not report values while the thumb is held. If it did, each mouse move would convert
// and redraw, and the trail would fill with triangles nobody asked for.
void Form1Test::dragGivesOneChangeOnRelease() {
  Window w;
  w.ShowActive();
  auto* bar = w.Get<QScrollBar>("ABG_HSB(0)");
  QSignalSpy changes(bar, &QScrollBar::valueChanged);
  const QPoint thumb = Centre(bar, QStyle::SC_ScrollBarSlider);
  QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
  // Eight moves of 5 pixels, so that a bar reporting during the drag would have had several
  // chances to signal before the count is checked.
  for (int dx = 5; dx <= 40; dx += 5) QTest::mouseMove(bar, thumb + QPoint(dx, 0));
  QCOMPARE(changes.count(), 0);
  QCOMPARE(w.Lines(), std::uint64_t{0});
  QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb + QPoint(40, 0));
  QCOMPARE(changes.count(), 1);
  QVERIFY(bar->value() > 100);
  // A cross-point slider makes the cross points the source, so the direction is false here; the
  // coefficient sliders and D_HSB set it to true.
  QCOMPARE(w.form->Direction(), false);
  QVERIFY(w.Lines() > 0);
}

// A step of a slider repaints where its thumb was and where it is, and not the rest of the
// bar, except onto and from either end, where the arrows may change; what the window shows of
// the bar afterwards is what a whole repaint shows.
void Form1Test::aStepRepaintsTheThumbAlone() {
  Window w;
  w.ShowActive();
  auto* bar = w.Get<QScrollBar>("ABG_HSB(0)");
  // What the bar's paint events cover.
  struct Paints : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  } paints;
  bar->installEventFilter(&paints);
  QRegion& painted = paints.painted;
  // Copies the bar's pixels out of the window's backing store. The store is measured in device
  // pixels, so the bar's place and size are multiplied by the density. Where the store is not a
  // QImage the result is a null image, which the check in the loop reports as a failure.
  const auto shownBar = [&] {
    auto* store = dynamic_cast<QImage*>(w.form->backingStore()->paintDevice());
    if (!store) return QImage();
    const qreal ratio = store->devicePixelRatio();
    const QRect area(bar->mapTo(w.form.get(), QPoint(0, 0)) * ratio, bar->size() * ratio);
    QImage shown = store->copy(area).convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    return shown;
  };
  // After the thumb was dragged, as before it.
  const QPoint thumb = Centre(bar, QStyle::SC_ScrollBarSlider);
  QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
  QTest::mouseMove(bar, thumb + QPoint(20, 0));
  QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb + QPoint(20, 0));
  using Action = QAbstractSlider::SliderAction;
  const int low = bar->minimum();
  const int high = bar->maximum();
  const struct {
    const char* what;
    int from;
    Action action;
    bool whole;
  } steps[] = {
      {"up in the middle", 100, Action::SliderSingleStepAdd, false},
      {"down in the middle", 100, Action::SliderSingleStepSub, false},
      {"onto the far end", high - 1, Action::SliderSingleStepAdd, true},
      {"from the far end", high, Action::SliderSingleStepSub, true},
      {"onto the near end", low + 1, Action::SliderSingleStepSub, true},
      {"from the near end", low, Action::SliderSingleStepAdd, true},
      {"a page in the middle", 50, Action::SliderPageStepAdd, false},
  };
  for (const auto& step : steps) {
    // Placing the bar repaints it too. Those paints are delivered before the region is emptied, or
    // they would be counted as part of the step that follows.
    bar->setValue(step.from);
    QCoreApplication::sendPostedEvents();
    painted = QRegion();
    // The action changes the value at once but the repaint is only posted, so it has to be flushed
    // before the region is looked at.
    bar->triggerAction(step.action);
    QCoreApplication::sendPostedEvents();
    QVERIFY2(!painted.isEmpty(), step.what);
    if (step.whole) {
      QVERIFY2(painted.contains(bar->rect()), step.what);
    } else {
      qint64 pixels = 0;
      // The rectangles of a QRegion do not overlap, so adding their areas counts no pixel twice. A
      // step away from the ends may cover less than half of the bar.
      for (const QRect& r : painted) pixels += qint64{r.width()} * r.height();
      QVERIFY2(pixels * 2 < qint64{bar->width()} * bar->height(), step.what);
    }
    // Taken before the full repaint and compared with the result after it: a spot the partial
    // repaint forgot would still show the old thumb and differ.
    const QImage shown = shownBar();
    bar->repaint();
    QVERIFY2(!shown.isNull() && shown == shownBar(), step.what);
  }
}

// Each result is -d divided by its source: with d = 1, the coefficients 1, 2, 4 give -1, -0.5,
// -0.25, and the cross points 2, -4, 0.5 give -0.5, 0.25, -2.
void Form1Test::conversions_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QStringList>("sources");
  QTest::addColumn<QString>("d");
  QTest::addColumn<QStringList>("targets");
  QTest::newRow("equation to cross points")
      << "ABCDtoABG_BTN" << QStringList{"1", "2", "4"} << "1" << QStringList{"-1", "-0.5", "-0.25"};
  QTest::newRow("cross points to equation") << "ABGtoABCD_BTN" << QStringList{"2", "-4", "0.5"}
                                            << "1" << QStringList{"-0.5", "0.25", "-2"};
  QTest::newRow("start-up equation")
      << "ABCDtoABG_BTN" << QStringList{"1", "1", "1"} << "1" << QStringList{"-1", "-1", "-1"};
  QTest::newRow("start-up cross points")
      << "ABGtoABCD_BTN" << QStringList{"-1", "-1", "-1"} << "1" << QStringList{"1", "1", "1"};
  // The leading blank is skipped, and a comma or a letter ends the number: 3, 1 and 2 are read,
  // giving -0.3333, -1 and -0.5.
  QTest::newRow("typed with blanks and junk") << "ABCDtoABG_BTN" << QStringList{" 3", "1,5", "2x"}
                                              << "1" << QStringList{"-0.3333", "-1", "-0.5"};
  // -0 / 1 is a negative zero in floating point, yet the box must show 0 without a sign. A d of
  // zero is accepted without a message, unlike a zero among the three sources.
  QTest::newRow("d of zero collapses the triangle")
      << "ABCDtoABG_BTN" << QStringList{"1", "2", "3"} << "0" << QStringList{"0", "0", "0"};
}

void Form1Test::conversions() {
  QFETCH(QString, button);
  QFETCH(QStringList, sources);
  QFETCH(QString, d);
  QFETCH(QStringList, targets);
  Window w;
  const bool fromEquation = button == QStringLiteral("ABCDtoABG_BTN");
  const char* source[3] = {"ABC_TXT(0)", "ABC_TXT(1)", "ABC_TXT(2)"};
  const char* target[3] = {"ABG_TXT(0)", "ABG_TXT(1)", "ABG_TXT(2)"};
  // The same loops serve both directions: after the swap the ABG boxes are the ones typed into and
  // the ABC boxes the ones read.
  if (!fromEquation) std::swap(source, target);
  for (int i = 0; i < 3; ++i) w.SetText(source[i], sources[i]);
  w.SetText("D_TXT", d);
  w.Click(button.toLatin1().constData());
  for (int i = 0; i < 3; ++i) {
    QCOMPARE(w.Text(target[i]), targets[i]);
    // The sources must stay just as typed, including the blank in " 3" and the x in "2x"; a
    // conversion reads them but does not tidy them.
    QCOMPARE(w.Text(source[i]), sources[i]);
  }
  QCOMPARE(w.Text("D_TXT"), d);
  QCOMPARE(w.form->Direction(), fromEquation);
  QVERIFY(w.messages.empty());
  QVERIFY(w.Lines() >= 3);  // the axes at least
}

// Text that holds no number and empty text both read as 0, so they end in the same message as a
// typed 0.
void Form1Test::zeroProductShowsMessageAndRedrawsOnce_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  QTest::addColumn<std::uint64_t>("lines");  // of the one redraw after the box
  // Three axes and the triangle of the cross-point texts as they stand.
  QTest::newRow("coefficient b is 0") << "ABCDtoABG_BTN"
                                      << "ABC_TXT(1)"
                                      << "0" << kZeroMessage << std::uint64_t{6};
  QTest::newRow("coefficient a is no number") << "ABCDtoABG_BTN"
                                              << "ABC_TXT(0)"
                                              << "abc" << kZeroMessage << std::uint64_t{6};
  QTest::newRow("coefficient c is empty") << "ABCDtoABG_BTN"
                                          << "ABC_TXT(2)"
                                          << "" << kZeroMessage << std::uint64_t{6};
  QTest::newRow("gamma is 0") << "ABGtoABCD_BTN"
                              << "ABG_TXT(2)"
                              << "0" << kZeroMessage << std::uint64_t{6};
  // A value beyond a double has a message of its own.
  QTest::newRow("d is beyond a double") << "ABCDtoABG_BTN"
                                        << "D_TXT"
                                        << "1e400" << kRangeMessage << std::uint64_t{6};
  // The triangle's corner at infinity is off the picture: its two edges are dropped.
  QTest::newRow("beta is beyond a double") << "ABGtoABCD_BTN"
                                           << "ABG_TXT(1)"
                                           << "-1e999" << kRangeMessage << std::uint64_t{4};
}

// A failed conversion must leave both sets of boxes alone and still redraw once, from the
// cross-point texts as they are.
void Form1Test::zeroProductShowsMessageAndRedrawsOnce() {
  QFETCH(QString, button);
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(QString, message);
  QFETCH(std::uint64_t, lines);
  Window w;
  w.SetText(field.toLatin1().constData(), text);
  // Read after the bad text was put in, so the comparison also shows that the program did not
  // replace that text.
  const QStringList before = {w.Text("ABC_TXT(0)"), w.Text("ABC_TXT(1)"), w.Text("ABC_TXT(2)"),
                              w.Text("D_TXT"),      w.Text("ABG_TXT(0)"), w.Text("ABG_TXT(1)"),
                              w.Text("ABG_TXT(2)")};
  w.Click(button.toLatin1().constData());
  QCOMPARE(w.messages.size(), std::size_t{1});
  QCOMPARE(w.messages[0].message, message);
  QCOMPARE(w.messages[0].linesBefore, std::uint64_t{0});  // the redraw comes after the box
  const QStringList after = {w.Text("ABC_TXT(0)"), w.Text("ABC_TXT(1)"), w.Text("ABC_TXT(2)"),
                             w.Text("D_TXT"),      w.Text("ABG_TXT(0)"), w.Text("ABG_TXT(1)"),
                             w.Text("ABG_TXT(2)")};
  QCOMPARE(after, before);
  QCOMPARE(w.Lines(), lines);
}

// Slider value 99 stands for -0.01 and 100 for 0. The first step gives a = -1 / -0.01 = 100; the
// second would divide by zero, so the message appears and the 100 from the step before remains.
void Form1Test::crossPointSliderToMiddleMeetsZero() {
  Window w;
  w.ShowActive();
  auto* bar = w.Get<QScrollBar>("ABG_HSB(0)");
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Left);
  QCOMPARE(w.Text("ABG_TXT(0)"), QStringLiteral("-0.01"));
  QCOMPARE(w.Text("ABC_TXT(0)"), QStringLiteral("100"));
  QCOMPARE(w.form->Direction(), false);
  QVERIFY(w.messages.empty());
  QTest::keyClick(bar, Qt::Key_Right);
  QCOMPARE(w.Text("ABG_TXT(0)"), QStringLiteral("0"));
  QCOMPARE(w.Text("ABC_TXT(0)"), QStringLiteral("100"));
  QCOMPARE(w.messages.size(), std::size_t{1});
  QCOMPARE(w.messages[0].message, kZeroMessage);
}

// A tick alone must neither rewrite the text nor draw; it changes what the next move of the slider
// writes.
void Form1Test::reciprocalTakesEffectAtNextMove() {
  Window w;
  w.ShowActive();
  auto* tick = w.Get<QCheckBox>("ABC_CHK(0)");
  QTest::mouseClick(tick, Qt::LeftButton);
  QVERIFY(tick->isChecked());
  QCOMPARE(w.Text("ABC_TXT(0)"), QStringLiteral("1"));
  QCOMPARE(w.Lines(), std::uint64_t{0});
  auto* bar = w.Get<QScrollBar>("ABC_HSB(0)");
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Right);
  // Without the tick, step 101 of the neighbouring bar writes 0.2513, whose reciprocal is 3.9793.
  // The 3.98 expected here shows that the reciprocal is not taken from the rounded text. Alpha
  // then is -1 / 3.98 = -0.2513.
  QCOMPARE(w.Text("ABC_TXT(0)"), QStringLiteral("3.98"));
  QCOMPARE(w.Text("ABG_TXT(0)"), QStringLiteral("-0.2513"));
}

void Form1Test::scaleSliderRunsScaleFieldThenRecomputes() {
  Window w;
  w.ShowActive();
  // Cross points typed or set by their sliders are replaced by those of the equation.
  w.SetText("ABG_TXT(1)", QStringLiteral("5"));
  auto* field = w.Get<QLineEdit>("MaxArea_TXT");
  QSignalSpy fieldChanges(field, &QLineEdit::textChanged);
  auto* bar = w.Get<QScrollBar>("Area_VSB");
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Down);  // Min is at the top: down grows the scale
  QCOMPARE(bar->value(), 51);
  // One change, not two: the slider must write its text in a single step, because the scale field
  // acts on each change of its text and would see any text in between.
  QCOMPARE(fieldChanges.count(), 1);
  QCOMPARE(field->text(), QStringLiteral("1.047"));
  // The slider's value reaches the scale by way of the field, so both show the same rounded 1.047.
  QCOMPARE(w.form->Scale(), 1.047);
  QCOMPARE(w.form->Direction(), true);
  // The typed 5 is gone because the scale slider recomputes from the equation: -1 / 1 = -1. This
  // is why the direction is true as well.
  QCOMPARE(w.Text("ABG_TXT(1)"), QStringLiteral("-1"));
  QCOMPARE(w.Lines(), std::uint64_t{6});

  QTest::keyClick(bar, Qt::Key_Home);
  QCOMPARE(field->text(), QStringLiteral("0.01"));
  QCOMPARE(w.form->Scale(), 0.01);
  QTest::keyClick(bar, Qt::Key_End);
  QCOMPARE(field->text(), QStringLiteral("100"));
  QCOMPARE(w.form->Scale(), 100.0);
}

// The scale is rounded to four decimals first and tested for zero afterwards: 0.00004 becomes 0
// and is refused, while 2.34567 becomes 2.3457. A negative scale is kept.
void Form1Test::typedScale_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<double>("scale");
  QTest::addColumn<QString>("shown");
  QTest::newRow("rounded to four decimals, text kept") << "2.34567" << 2.3457 << "2.34567";
  QTest::newRow("negative") << "-2" << -2.0 << "-2";
  QTest::newRow("zero puts 1 back") << "0" << 1.0 << "1";
  QTest::newRow("rounds to zero puts 1 back") << "0.00004" << 1.0 << "1";
  QTest::newRow("no number puts 1 back") << "x" << 1.0 << "1";
  QTest::newRow("too large puts 1 back") << "1e999" << 1.0 << "1";
}

void Form1Test::typedScale() {
  QFETCH(QString, typed);
  QFETCH(double, scale);
  QFETCH(QString, shown);
  Window w;
  w.ShowActive();
  auto* field = w.Get<QLineEdit>("MaxArea_TXT");
  field->setFocus();
  field->selectAll();
  // Typing key by key would give other results, since the field judges its text after each change:
  // the minus of -2 is no number, so 1 would be put back, selected, and the 2 would replace it,
  // giving 2 instead of -2.
  field->insert(typed);  // one edit, as a paste
  QCOMPARE(field->text(), shown);
  QCOMPARE(w.form->Scale(), scale);
}

// A change typed into the field sets the scale and nothing more; the picture follows at the next
// recompute. The scale slider differs, since it redraws at once.
void Form1Test::typedScaleDrawsNothing() {
  Window w;
  w.ShowActive();
  auto* field = w.Get<QLineEdit>("MaxArea_TXT");
  field->setFocus();
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClick(field, Qt::Key_Backspace);  // the field is never left empty
  QCOMPARE(field->text(), QStringLiteral("1"));
  // The 1 that was put back is selected, so End is needed to drop the selection; without it the 0
  // would replace the 1, and a zero is refused.
  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClicks(field, QStringLiteral("0"));
  QCOMPARE(field->text(), QStringLiteral("10"));
  QCOMPARE(w.form->Scale(), 10.0);
  QCOMPARE(w.Lines(), std::uint64_t{0});
  QVERIFY(IsBlank(w.Image()));
  // The next recompute draws at the new scale: the triangle shrinks to a tenth.
  w.Click("ABCDtoABG_BTN");
  QCOMPARE(w.Lines(), std::uint64_t{6});
  const QColor yellow(255, 255, 0);
  // At scale 10 the cross point -1 lies where -0.1 lies at scale 1. The offset of 329 is a tenth
  // of 3289, the distance from the centre at 3500 to the triangle's side at 211 in
  // trailStaysUntilCleared.
  QCOMPARE(PixelAt(w.Image(), 3500 - 329, 3500 + 120), yellow);  // (-0.1, 0, 0) on screen
}

// Keys for the field, written as a list: "^A" is Ctrl+A, "<BS>" BackSpace, "<End>" End,
// anything else is typed as it stands.
void TypeKeys(QWidget* field, const QStringList& keys) {
  for (const QString& key : keys) {
    if (key == QLatin1String("^A")) {
      QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    } else if (key == QLatin1String("<BS>")) {
      QTest::keyClick(field, Qt::Key_Backspace);
    } else if (key == QLatin1String("<End>")) {
      QTest::keyClick(field, Qt::Key_End);
    } else {
      QTest::keyClicks(field, key);
    }
  }
}

void Form1Test::scaleFieldLeavesThePutBackOneSelected_data() {
  QTest::addColumn<QStringList>("keys");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("selected");
  QTest::addColumn<double>("scale");
  QTest::newRow("emptied: 1 put back, selected") << QStringList{"^A", "<BS>"} << "1"
                                                 << "1" << 1.0;
  QTest::newRow("the next digit replaces it") << QStringList{"^A", "<BS>", "5"} << "5"
                                              << "" << 5.0;
  // The 2 replaces the selected 1 and leaves nothing selected, so the 5 is added behind it. The
  // scale passes through 2 on its way to 25.
  QTest::newRow("so do the digits after it") << QStringList{"^A", "<BS>", "25"} << "25"
                                             << "" << 25.0;
  QTest::newRow("the last digit rubbed out: the next replaces it")
      << QStringList{"<End>", "<BS>", "3"} << "3"
      << "" << 3.0;
  QTest::newRow("no number: 1 put back, selected") << QStringList{"^A", "x"} << "1"
                                                   << "1" << 1.0;
  // The selection is the box's own: a key that moves the cursor leaves the 1 to stand.
  QTest::newRow("End, then a digit after the 1") << QStringList{"^A", "<BS>", "<End>", "0"} << "10"
                                                 << "" << 10.0;
}

// If the 1 were put back without being selected, emptying the field and typing 5 would give 15 or
// 51 instead of 5.
void Form1Test::scaleFieldLeavesThePutBackOneSelected() {
  QFETCH(QStringList, keys);
  QFETCH(QString, shown);
  QFETCH(QString, selected);
  QFETCH(double, scale);
  Window w;
  w.ShowActive();
  auto* field = w.Get<QLineEdit>("MaxArea_TXT");
  field->setFocus();
  TypeKeys(field, keys);
  QCOMPARE(field->text(), shown);
  QCOMPARE(field->selectedText(), selected);
  // The core keeps a text of its own next to the widget's. The two must agree after each
  // correction, or the next conversion or redraw would work from something the person does not
  // see.
  QCOMPARE(QString::fromStdString(w.form->Core()[form::kMaxArea_TXT].text), shown);
  QCOMPARE(w.form->Scale(), scale);
  QCOMPARE(w.Lines(), std::uint64_t{0});
}

// A text pasted into a box is kept whole, however long: 99,990 blanks and a 2 read as 2.
void Form1Test::pasteIsNeverCut() {
  Window w;
  w.ShowActive();
  // At 99,991 characters this is well past the 32,767 a QLineEdit accepts by default, so it stays
  // whole only if the box has a higher limit.
  const QString pasted = QString(99990, QLatin1Char(' ')) + QLatin1Char('2');
  QApplication::clipboard()->setText(pasted);
  // Checks the clipboard by itself first, so that a platform which shortens the text is not
  // mistaken for a box that does.
  QCOMPARE(QApplication::clipboard()->text(), pasted);
  auto* box = w.Get<QLineEdit>("ABC_TXT(0)");
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(box->text(), pasted);
  QCOMPARE(QString::fromStdString(w.form->Core()[form::ABC_TXT(0)].text), pasted);
  QTest::keyClick(w.form->windowHandle(), Qt::Key_E, Qt::AltModifier);
  // The access key clicks the button after a short delay, hence the waiting comparison.
  QTRY_COMPARE(w.Text("ABG_TXT(0)"), QStringLiteral("-0.5"));  // alpha = -d / a = -1 / 2
  QCOMPARE(w.messages.size(), std::size_t{0});
}

// The window carries the project's icon (data/io.github.tarvelo.Tarvelo.svg) where no icon
// theme holds it: on a grid of 128, a dark grey square with rounded corners, a white axis and
// the triangle, filled in olive, at (80, 70).
void Form1Test::iconIsBuiltIn() {
  const QStringList searchPaths = QIcon::themeSearchPaths();
  // With no search paths the theme lookup finds nothing on this machine and the window has to use
  // its own icon. The paths are put back as soon as the window exists, before the checks, because
  // a failing check leaves the function at once.
  QIcon::setThemeSearchPaths({});
  Window w;
  QIcon::setThemeSearchPaths(searchPaths);
  const QIcon icon = w.form->windowIcon();
  QVERIFY(!icon.isNull());
  for (const int size : {16, 32, 48, 64}) {  // the sizes a window manager asks for, unscaled
    QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
  }
  const QImage image = icon.pixmap(QSize(64, 64), 1.0).toImage();
  QCOMPARE(image.size(), QSize(64, 64));
  QCOMPARE(image.pixelColor(0, 0).alpha(), 0);  // the rounded corner
  // Compares one pixel within 8 per channel, which leaves room for smoothing when the drawing is
  // scaled, but demands full opacity. A failing QVERIFY2 leaves only this lambda, so the points
  // after it are still checked and reported.
  const auto near = [&image](int x, int y, QColor want) {
    const QColor got = image.pixelColor(x, y);
    QVERIFY2(std::abs(got.red() - want.red()) <= 8 && std::abs(got.green() - want.green()) <= 8 &&
                 std::abs(got.blue() - want.blue()) <= 8 && got.alpha() == 255,
             qPrintable(QStringLiteral("at %1, %2: %3, expected %4")
                            .arg(x)
                            .arg(y)
                            .arg(got.name(QColor::HexArgb), want.name())));
  };
  // The points are those of the 128 grid halved for an image of 64 pixels: the triangle's (80, 70)
  // becomes (40, 35).
  near(32, 8, QColor(255, 255, 255));      // the vertical axis
  near(40, 35, QColor(0x7d, 0x7d, 0x2a));  // the triangle's fill
  near(8, 32, QColor(0x3f, 0x3f, 0x3f));   // the square
}

// Where the icon theme holds the program's icon, the window takes the theme's: here a theme
// whose icon is plain blue.
void Form1Test::iconComesFromTheThemeWhereInstalled() {
  // The directory is deleted when this object goes out of scope, so it has to last until the icon
  // has been read.
  QTemporaryDir themes;
  QVERIFY(themes.isValid());
  const QDir hicolor(themes.filePath(QStringLiteral("hicolor")));
  QVERIFY(hicolor.mkpath(QStringLiteral("32x32/apps")));
  QFile index(hicolor.filePath(QStringLiteral("index.theme")));
  QVERIFY(index.open(QIODevice::WriteOnly));
  // An icon theme is found through its index.theme, and only the folders named there are searched.
  // Size 32 with type Fixed matches the size asked for below, so the icon is not scaled.
  index.write(
      "[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps\n\n"
      "[32x32/apps]\nSize=32\nType=Fixed\n");
  index.close();
  QImage blue(32, 32, QImage::Format_ARGB32);
  blue.fill(QColor(0, 0, 255));
  QVERIFY(blue.save(hicolor.filePath(QStringLiteral("32x32/apps/io.github.tarvelo.Tarvelo.png"))));

  const QStringList searchPaths = QIcon::themeSearchPaths();
  const QString themeName = QIcon::themeName();
  QIcon::setThemeSearchPaths({themes.path()});
  QIcon::setThemeName(QStringLiteral("hicolor"));
  Window w;
  // The theme's icon is read when it is drawn: the theme stays until then.
  const QImage image = w.form->windowIcon().pixmap(QSize(32, 32), 1.0).toImage();
  // Put back before the comparison, which would skip these lines if it failed and leave later
  // tests with the temporary theme.
  QIcon::setThemeSearchPaths(searchPaths);
  QIcon::setThemeName(themeName);
  QCOMPARE(image.pixelColor(16, 16), QColor(0, 0, 255));
}

// The banner's caption is black or white as the core's rule says, the rule the web page
// applies too: on red, magenta and this azure black, though white is the brighter-looking.
void Form1Test::bannerTextTakesTheCoresColour_data() {
  QTest::addColumn<QColor>("back");
  QTest::addColumn<QColor>("text");
  QTest::newRow("red") << QColor(255, 0, 0) << QColor(Qt::black);
  QTest::newRow("magenta") << QColor(255, 0, 255) << QColor(Qt::black);
  QTest::newRow("azure") << QColor(0, 127, 255) << QColor(Qt::black);
  QTest::newRow("blue") << QColor(0, 0, 255) << QColor(Qt::white);
  QTest::newRow("dark red") << QColor(128, 0, 0) << QColor(Qt::white);
}

void Form1Test::bannerTextTakesTheCoresColour() {
  QFETCH(QColor, back);
  QFETCH(QColor, text);
  Window w;
  const int channels[] = {back.red(), back.green(), back.blue()};
  for (int i = 0; i < 3; ++i) {
    // The bars start at 255 and setting a value that already stands signals nothing. Each row has
    // at least one channel below 255, so at least one bar moves and the banner leaves its yellow.
    w.Get<QScrollBar>(qPrintable(QStringLiteral("color_HSB(%1)").arg(i)))->setValue(channels[i]);
  }
  const QPalette palette = w.Get<QLabel>("Title_LBL")->palette();
  QCOMPARE(palette.color(QPalette::Window), back);
  QCOMPARE(palette.color(QPalette::WindowText), text);
  // The table fixes the expected colours and this line ties the window to the core's function: a
  // change made to one of them alone fails here.
  QCOMPARE(palette.color(QPalette::WindowText),
           ToQColor(form::TextColourOn(Rgb(back.red(), back.green(), back.blue()))));
}

void Form1Test::colourBarSetsLineColourOnly() {
  Window w;
  w.ShowActive();
  auto* red = w.Get<QScrollBar>("color_HSB(0)");
  red->setFocus();
  QTest::keyClick(red, Qt::Key_Left);
  // The blue of 255 comes from the blue bar and not from the yellow line colour, whose blue is 0:
  // moving one bar takes the values of all three.
  QCOMPARE(w.form->LineColour(), Rgb(254, 255, 255));
  QCOMPARE(w.Get<QLabel>("Title_LBL")->palette().color(QPalette::Window), QColor(254, 255, 255));
  // The new colour applies to lines drawn from now on; choosing it neither redraws nor recolours
  // the trail.
  QCOMPARE(w.Lines(), std::uint64_t{0});
  auto* blue = w.Get<QScrollBar>("color_HSB(2)");
  blue->setValue(0);
  QCOMPARE(w.form->LineColour(), Rgb(254, 255, 0));
  w.Click("ABCDtoABG_BTN");
  // The triangle's edge from alpha to beta at x = 211 is in the new colour.
  QCOMPARE(PixelAt(w.Image(), 211, 3500), QColor(254, 255, 0));
}

// A redraw adds to the picture instead of replacing it, so both triangles can be seen at once;
// only the clear button empties it.
void Form1Test::trailStaysUntilCleared() {
  Window w;
  w.ShowActive();
  w.Click("ABCDtoABG_BTN");  // triangle at the negative ends of the axes
  const QColor yellow(255, 255, 0);
  QCOMPARE(PixelAt(w.Image(), 211, 3500), yellow);
  w.SetText("ABC_TXT(0)", QStringLiteral("-1"));
  w.SetText("ABC_TXT(1)", QStringLiteral("-1"));
  w.SetText("ABC_TXT(2)", QStringLiteral("-1"));
  w.Click("ABCDtoABG_BTN");  // and at the positive ends
  QCOMPARE(PixelAt(w.Image(), 6788, 3500), yellow);
  QCOMPARE(PixelAt(w.Image(), 211, 3500), yellow);  // the first is still there

  // Covered, minimised and restored: the picture keeps its lines.
  w.form->hide();
  w.form->showMinimized();
  w.form->showNormal();
  QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
  QCOMPARE(PixelAt(w.Image(), 211, 3500), yellow);
  // The check before this one reads the picture's own image, this one what the widget paints:
  // lines could survive in the buffer and still be missing on screen.
  QCOMPARE(PixelAt(w.Get("Picture1")->grab().toImage(), 211, 3500), yellow);

  const std::uint64_t lines = w.Lines();
  w.Click("CLS_BTN");
  QVERIFY(IsBlank(w.Image()));
  QCOMPARE(w.Lines(), lines);  // clearing draws nothing
  // Clearing leaves the texts alone: the cross point 1 from -1 / -1 is still there.
  QCOMPARE(w.Text("ABG_TXT(0)"), QStringLiteral("1"));
}

// The order does not follow the layout: ABG_CHK(0) comes after the ABC boxes, not with its own
// group. The list holds 31 controls and the first one again, so 31 presses of Tab must lead back
// to the start.
void Form1Test::tabOrder() {
  Window w;
  w.ShowActive();
  const QStringList expected = {
      "ABC_TXT(0)",   "ABC_TXT(1)",   "ABC_TXT(2)", "D_TXT",      "ABCDtoABG_BTN", "ABG_HSB(0)",
      "ABG_TXT(0)",   "ABG_HSB(1)",   "ABG_TXT(1)", "ABG_HSB(2)", "ABG_TXT(2)",    "ABGtoABCD_BTN",
      "Area_VSB",     "MaxArea_TXT",  "exit_BTN",   "CLS_BTN",    "Picture1",      "color_HSB(0)",
      "color_HSB(1)", "color_HSB(2)", "ABG_CHK(1)", "ABG_CHK(2)", "ABC_CHK(0)",    "ABC_CHK(1)",
      "ABC_CHK(2)",   "ABG_CHK(0)",   "D_CHK",      "ABC_HSB(0)", "ABC_HSB(1)",    "ABC_HSB(2)",
      "D_HSB",        "ABC_TXT(0)"};
  QStringList visited;
  // The first entry is read without pressing a key, so it also checks where the focus is when the
  // window opens. Each Tab then goes to whatever holds the focus at that moment.
  visited << QApplication::focusWidget()->objectName();
  for (qsizetype k = 1; k < expected.size(); ++k) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited, expected);
  QCOMPARE(w.Lines(), std::uint64_t{0});  // moving the focus runs nothing
}

void Form1Test::accessKeys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("button");
  QTest::newRow("Alt+E equation to cross points") << int(Qt::Key_E) << "ABCDtoABG_BTN";
  QTest::newRow("Alt+P cross points to equation") << int(Qt::Key_P) << "ABGtoABCD_BTN";
  QTest::newRow("Alt+C picture clear") << int(Qt::Key_C) << "CLS_BTN";
  QTest::newRow("Alt+X exit") << int(Qt::Key_X) << "exit_BTN";
}

void Form1Test::accessKeys() {
  QFETCH(int, key);
  QFETCH(QString, button);
  Window w;
  w.ShowActive();
  QSignalSpy clicks(w.Get<QPushButton>(button.toLatin1().constData()), &QPushButton::clicked);
  // The key goes to the window and not to the button, so the letter marked in the caption has to
  // find the right one.
  QTest::keyClick(w.form->windowHandle(), static_cast<Qt::Key>(key), Qt::AltModifier);
  QTRY_COMPARE(clicks.count(), 1);  // an access key presses the button visibly, then clicks
}

// Enter presses the focused button as Space does, as on the desktops people use; the
// keypad's Enter too. Each press is one click: the conversion converts and draws once, the
// clearing empties the picture.
void Form1Test::keysPressAFocusedButton_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  for (const char* button : {"ABCDtoABG_BTN", "ABGtoABCD_BTN", "CLS_BTN"}) {
    QTest::addRow("Enter on %s", button) << button << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::addRow("keypad Enter on %s", button)
        << button << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::addRow("Space on %s", button) << button << int(Qt::Key_Space) << int(Qt::NoModifier);
  }
}

void Form1Test::keysPressAFocusedButton() {
  QFETCH(QString, button);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  Window w;
  w.ShowActive();
  // The clear button needs a picture to empty, or the blank check below would pass without the key
  // having done anything. The count is taken afterwards, so these lines do not enter the
  // comparison.
  if (button == QLatin1String("CLS_BTN")) w.Click("ABCDtoABG_BTN");  // something to clear
  const std::uint64_t before = w.Lines();
  w.SetText("ABC_TXT(0)", QStringLiteral("2"));
  w.SetText("ABG_TXT(0)", QStringLiteral("0.5"));
  auto* pressed = w.Get<QPushButton>(button);
  QSignalSpy clicks(pressed, &QPushButton::clicked);
  pressed->setFocus(Qt::TabFocusReason);
  QTest::keyClick(pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(clicks.count(), 1);
  QVERIFY(w.messages.empty());
  if (button == QLatin1String("CLS_BTN")) {
    QVERIFY(IsBlank(w.Image()));
    QCOMPARE(w.Lines(), before);
  } else {
    // Exactly one redraw of 6 lines: a key handled both on press and on release, or by both the
    // button and the window, would convert twice and give 12.
    QCOMPARE(w.Lines(), before + 6);
    // a 2 gives alpha -0.5; alpha 0.5 gives a -2.
    if (button == QLatin1String("ABCDtoABG_BTN")) {
      QCOMPARE(w.Text("ABG_TXT(0)"), QStringLiteral("-0.5"));
    } else {
      QCOMPARE(w.Text("ABC_TXT(0)"), QStringLiteral("-2"));
    }
  }
  // Pressing a button by key must not move the focus, so the same button can be pressed again.
  QVERIFY(pressed->hasFocus());
}

// Enter on a check box, a slider, a text box or the picture changes nothing: no tick, no
// step, no conversion, no drawing. Alt+Enter or Ctrl+Enter on a button presses nothing.
void Form1Test::enterOnOtherControlsDoesNothing_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("modifiers");
  for (const char* control : {"ABC_CHK(0)", "ABG_CHK(1)", "ABC_HSB(0)", "ABG_HSB(2)", "Area_VSB",
                              "color_HSB(1)", "ABC_TXT(1)", "MaxArea_TXT", "Picture1"}) {
    QTest::addRow("Enter on %s", control) << control << int(Qt::NoModifier);
  }
  QTest::newRow("Ctrl+Enter on ABCDtoABG_BTN") << "ABCDtoABG_BTN" << int(Qt::ControlModifier);
  QTest::newRow("Alt+Enter on CLS_BTN") << "CLS_BTN" << int(Qt::AltModifier);
}

void Form1Test::enterOnOtherControlsDoesNothing() {
  QFETCH(QString, control);
  QFETCH(int, modifiers);
  Window w;
  w.ShowActive();
  w.Click("ABCDtoABG_BTN");
  // Gathers the texts, slider values, ticks and line count of the whole window, so a side effect
  // on a control other than the focused one is noticed too.
  const auto state = [&w] {
    QStringList s;
    for (QLineEdit* box : w.form->findChildren<QLineEdit*>()) s << box->text();
    for (QScrollBar* bar : w.form->findChildren<QScrollBar*>()) s << QString::number(bar->value());
    for (QCheckBox* box : w.form->findChildren<QCheckBox*>())
      s << QString::number(box->isChecked());
    s << QString::number(w.Lines());
    return s;
  };
  const QStringList before = state();
  QWidget* target = w.Get(control);
  target->setFocus(Qt::TabFocusReason);
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    QTest::keyClick(target, key,
                    Qt::KeyboardModifiers(modifiers) |
                        (key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier));
  }
  QCOMPARE(state(), before);
  QVERIFY(w.messages.empty());
  // The state above cannot show a clearing, since that changes no text and draws no line. This
  // check is the one that catches Alt+Enter pressing the clear button, and it needs the drawing
  // made at the start.
  QVERIFY(!IsBlank(w.Image()));
}

void Form1Test::closingEndsProgram_data() {
  QTest::addColumn<bool>("byButton");
  QTest::newRow("exit button") << true;
  QTest::newRow("window frame") << false;
}

void Form1Test::closingEndsProgram() {
  QFETCH(bool, byButton);
  Window w;
  w.ShowActive();
  // The event loop ends with the window; the second timer only stops a test that hangs.
  QTimer::singleShot(0, w.form.get(), [&w, byButton] {
    if (byButton) {
      w.Click("exit_BTN");
    } else {
      w.form->windowHandle()->close();
    }
  });
  QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
  // 0 is the result of a loop that ended because its last window closed; the emergency timer ends
  // it with 1, so a hang shows as a failure and not as an endless run.
  QCOMPARE(QApplication::exec(), 0);
  QVERIFY(!w.form->isVisible());
  QVERIFY(w.messages.empty());
}

void Form1Test::conversionCaptionsFitOnTwoLines() {
  Window w;
  w.ShowActive();
  for (const char* name : {"ABCDtoABG_BTN", "ABGtoABCD_BTN"}) {
    auto* button = w.Get<QPushButton>(name);
    QString caption = button->text();
    // The ampersand is not drawn as a character, so measuring with it would make the caption look
    // wider than it is.
    caption.remove(QLatin1Char('&'));
    const QFontMetrics metrics(button->font());
    // Makes sure that the captions really need a second line; if they fitted on one, the checks
    // after this would prove nothing about wrapping. The 8 pixels leave 4 on each side for the
    // button's frame.
    QVERIFY2(metrics.horizontalAdvance(caption) > button->width() - 8, "caption fits one line");
    const QRect wrapped =
        metrics.boundingRect(QRect(0, 0, button->width() - 8, 1000), Qt::TextWordWrap, caption);
    QVERIFY2(wrapped.height() <= 2 * metrics.lineSpacing(), name);
    QVERIFY2(wrapped.height() <= button->height() - 8, name);
  }
}

void Form1Test::realMessageBoxIsModalWithOneOk() {
  Form1 form;  // with the real message box
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.findChild<QLineEdit*>(QStringLiteral("ABC_TXT(0)"))->setText(QStringLiteral("0"));
  bool seen = false;
  // Starts at 1, a value the last check refuses, so a callback that did not run cannot pass for a
  // picture without lines.
  std::uint64_t linesWhileShown = 1;
  // Has to be set before the click: the box is modal and the click does not return until it
  // closes, so this runs from the box's own event loop. A failing check in here leaves only the
  // lambda, which is why seen is tested outside.
  QTimer::singleShot(0, &form, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    seen = true;
    linesWhileShown = form.LinesDrawn();
    QCOMPARE(box->text(), kZeroMessage);
    QCOMPARE(box->icon(), QMessageBox::NoIcon);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->standardButton(box->buttons().front()), QMessageBox::Ok);
    QVERIFY(box->buttons().front()->icon().isNull());
    QVERIFY(box->isModal());
    QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
  });
  QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("ABCDtoABG_BTN")), Qt::LeftButton);
  QVERIFY(seen);
  QCOMPARE(linesWhileShown, std::uint64_t{0});
  QCOMPARE(form.LinesDrawn(), std::uint64_t{6});
}

void Form1Test::messageHasGlyphs() {
  // Every character of the message has a glyph in the fonts of this machine.
  QTextLayout layout(kZeroMessage, QApplication::font());
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  qsizetype glyphs = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    for (quint32 index : run.glyphIndexes()) {
      // Index 0 is the glyph a font uses for characters it does not have, the empty box a reader
      // would see.
      QVERIFY2(index != 0, qPrintable(run.rawFont().familyName()));
      ++glyphs;
    }
  }
  // Without this count a layout that produced no glyphs would pass, because the loop would have
  // nothing to check. It expects one glyph for each character of the message.
  QCOMPARE(glyphs, kZeroMessage.size());
}

// Puts each text into one box of each kind, a coefficient, d, a cross point and the scale, and
// converts both ways. The point is that the window survives it and that no infinity or NaN ends up
// written in a box.
void Form1Test::anyTextIsTolerated() {
  Window w;
  const QStringList texts = {"",
                             " ",
                             "-",
                             ".",
                             "e5",
                             "1e",
                             "1e400",
                             "-1e400",
                             "1e-400",
                             "nan",
                             "inf",
                             "0x10",
                             QString(500, QLatin1Char('9')),
                             "\xe2\x80\x8b",
                             "１"};
  for (const QString& text : texts) {
    for (const char* name : {"ABC_TXT(0)", "D_TXT", "ABG_TXT(1)", "MaxArea_TXT"}) {
      w.SetText(name, text);
      w.Click("ABCDtoABG_BTN");
      w.Click("ABGtoABCD_BTN");
      // Back to 1 before the next box, so that one odd text is tested at a time; the texts "inf"
      // and "nan" that were put in by hand are also gone before the final search.
      w.SetText(name, QStringLiteral("1"));
    }
  }
  QVERIFY(w.form->Scale() != 0);
  for (const char* name :
       {"ABC_TXT(0)", "ABC_TXT(1)", "ABC_TXT(2)", "ABG_TXT(0)", "ABG_TXT(1)", "ABG_TXT(2)"}) {
    QVERIFY2(!w.Text(name).contains(QLatin1String("inf"), Qt::CaseInsensitive), name);
    QVERIFY2(!w.Text(name).contains(QLatin1String("nan"), Qt::CaseInsensitive), name);
  }
}

// The redraw reads the cross points from their texts by the reading rule, whatever other
// characters they hold: only the ASCII blanks are skipped, and any other character ends
// the number.
void Form1Test::crossPointsReadFromAnyCharacters_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("alpha");
  const QString sixtyOnes(60, QLatin1Char('1'));
  QTest::newRow("vulgar fraction ends it") << QStringLiteral("2\u00bd") << 2.0;
  QTest::newRow("fullwidth digit is no digit") << QStringLiteral("\uff11") << 0.0;
  QTest::newRow("fullwidth exponent digit") << QStringLiteral("1e\uff15") << 1.0;
  // The escape takes exactly four hex digits, so this is the minus sign U+2212 followed by the
  // digit 3. Only the ASCII hyphen counts as a sign, so reading stops at once and gives 0.
  QTest::newRow("minus sign is no sign") << QStringLiteral("\u22123") << 0.0;
  QTest::newRow("letter after the number") << QStringLiteral("-7.5\u00e9") << -7.5;
  QTest::newRow("no-break space is no blank") << QStringLiteral("\u00a04") << 0.0;
  QTest::newRow("long number, then a letter")
      << sixtyOnes + QStringLiteral("\u00e9")
      << std::strtod(sixtyOnes.toLatin1().constData(), nullptr);
  // Blanks are skipped inside a number as well as before it: 1, 2 and the 5 after fifty blanks
  // join to 125, and the accented letter ends it.
  QTest::newRow("long text of blanks")
      << QStringLiteral("1 2") + QString(50, QLatin1Char(' ')) + QStringLiteral("5\u00e9") << 125.0;
}

void Form1Test::crossPointsReadFromAnyCharacters() {
  QFETCH(QString, text);
  QFETCH(double, alpha);
  Window w;
  w.SetText("ABG_TXT(0)", text);
  // The rows that read as 0 cannot be converted, but the redraw after the message still reads the
  // cross points, so the value can be checked for them too.
  w.Click("ABGtoABCD_BTN");
  // QCOMPARE treats doubles that are nearly equal as equal, which is too loose for a rule about
  // the exact value read.
  COMPARE_EXACT(w.form->LastCrossPoints().alpha, alpha);
}

// Moving the second coefficient slider writes alpha's unchanged text into its box again.
// Whatever the person did to that box, it ends as a box whose text the program has just
// written: like gamma's, which nobody touched.
void Form1Test::writingTheShownTextResetsTheBox_data() {
  QTest::addColumn<int>("touch");
  QTest::newRow("part of the text selected") << 0;
  QTest::newRow("cursor moved") << 1;
  QTest::newRow("typed over with the same text") << 2;
}

// A box that skipped the write because its text was already the same would keep the person's
// selection, cursor or undo history. The write has to take place whether or not the text differs.
void Form1Test::writingTheShownTextResetsTheBox() {
  QFETCH(int, touch);
  Window w;
  w.ShowActive();
  auto* alpha = w.Get<QLineEdit>("ABG_TXT(0)");
  auto* gamma = w.Get<QLineEdit>("ABG_TXT(2)");
  auto* slider = w.Get<QScrollBar>("ABC_HSB(1)");
  // This first step makes the program write both boxes once, so alpha and gamma start alike before
  // alpha is touched. The second step below is the one under test.
  slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QCOMPARE(alpha->text(), QStringLiteral("-1"));
  switch (touch) {
    case 0:
      alpha->setSelection(0, 1);
      break;
    case 1:
      alpha->setCursorPosition(1);
      break;
    case 2:
      // Leaves the text as it was but with an undo history. The focus then goes back to the slider
      // so that alpha is not the box being edited when the write comes.
      alpha->setFocus();
      alpha->selectAll();
      QTest::keyClicks(alpha, QStringLiteral("-1"));
      QVERIFY(alpha->isUndoAvailable());
      slider->setFocus();
      break;
  }
  QCOMPARE(alpha->text(), QStringLiteral("-1"));

  slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QCOMPARE(alpha->text(), QStringLiteral("-1"));
  QCOMPARE(alpha->hasSelectedText(), false);
  QCOMPARE(alpha->isUndoAvailable(), false);
  QCOMPARE(alpha->isModified(), false);
  // Gamma holds the same text and was not touched, so its cursor shows where the program's own
  // write leaves one.
  QCOMPARE(alpha->cursorPosition(), gamma->cursorPosition());
}

// The window repaints only what each redraw changed; after every redraw, what the window
// shows of the drawing area is the picture.
void Form1Test::windowShowsThePictureAfterEachRedraw() {
  Window w;
  w.ShowActive();
  QCoreApplication::sendPostedEvents();
  auto* picture = w.Get("Picture1");
  auto* slider = w.Get<QScrollBar>("ABG_HSB(0)");
  for (int step = 0; step < 4; ++step) {
    if (step == 0) {
      w.Click("ABCDtoABG_BTN");
    } else {
      slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    // Delivers the posted partial repaint and nothing more. A full repaint here would hide a part
    // of the picture that the redraw forgot to mark as changed.
    QCoreApplication::sendPostedEvents();
    auto* screen = dynamic_cast<QImage*>(w.form->backingStore()->paintDevice());
    QVERIFY(screen);
    // The backing store holds device pixels, as the picture does.
    const qreal ratio = screen->devicePixelRatio();
    const QRect area(picture->mapTo(w.form.get(), QPoint(0, 0)) * ratio, picture->size() * ratio);
    QImage shown = screen->copy(area).convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    // Cut to the size of the area in the store so that both images cover the same pixels, and
    // brought to the same format before they are compared.
    QImage expected =
        w.Image().copy(QRect(QPoint(0, 0), area.size())).convertToFormat(QImage::Format_RGB32);
    expected.setDevicePixelRatio(1);
    QCOMPARE(w.Image().devicePixelRatio(), ratio);
    QVERIFY2(shown == expected, qPrintable(QStringLiteral("after redraw %1").arg(step + 1)));
  }
}

namespace {

// What the window shows of its drawing area, in device pixels.
QImage ShownPicture(const Window& w) {
  QCoreApplication::sendPostedEvents();
  w.form->repaint();
  auto* screen = dynamic_cast<QImage*>(w.form->backingStore()->paintDevice());
  if (!screen) return {};
  const qreal ratio = screen->devicePixelRatio();
  QWidget* picture = w.Get("Picture1");
  const QRect area(picture->mapTo(w.form.get(), QPoint(0, 0)) * ratio, picture->size() * ratio);
  QImage shown = screen->copy(area).convertToFormat(QImage::Format_RGB32);
  shown.setDevicePixelRatio(1);
  return shown;
}

}  // namespace

// The window moves to a screen of another pixel density: the core draws its picture anew at
// that density, every triangle of the trail in it, just as the same acts draw it on a window
// that was there from the start, and the window shows it; and back again. (Run with a second
// screen of twice the density: CMakeLists.txt.)
void Form1Test::densityChangeKeepsTheTrail() {
  Window w;
  w.ShowActive();
  QScreen* first = w.form->screen();
  QScreen* other = nullptr;
  for (QScreen* screen : QGuiApplication::screens()) {
    // Any screen of another density will do; with several, the last one in the list is taken.
    if (screen->devicePixelRatio() != first->devicePixelRatio()) other = screen;
  }
  if (!other) QSKIP("one density of screen only");
  const double before = w.Image().devicePixelRatio();
  const double after = other->devicePixelRatio();
  // The same acts on the window and on cores that were at either density from the start.
  form::Form1 atBefore(before, {}, PixelOrder::kBgrx);
  form::Form1 atAfter(after, {}, PixelOrder::kBgrx);
  auto* slider = w.Get<QScrollBar>("ABG_HSB(1)");
  w.Click("ABCDtoABG_BTN");
  for (form::Form1* core : {&atBefore, &atAfter}) core->UserClicks(form::kABCDtoABG_BTN);
  for (int step = 0; step < 3; ++step) {
    // Starting from 100 the steps reach 99, 98 and 97, or -0.01, -0.02 and -0.03. They move away
    // from 0, so no message interrupts the drawing, as checked after the loop.
    slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
    for (form::Form1* core : {&atBefore, &atAfter}) {
      core->UserScrolls(form::ABG_HSB(1), slider->value());
    }
  }
  QVERIFY(w.messages.empty());
  const std::uint64_t lines = w.Lines();
  const std::size_t kept = w.form->Core().Picture().Trail().Size();
  // One redraw has at most 6 lines. More than that shows that several triangles are kept, so the
  // moves below have a real trail to carry over.
  QVERIFY(kept > 6);
  // Wraps the buffer's memory as an image and copies it, since the image would otherwise change
  // with the buffer. The stride counts pixels of 4 bytes, while QImage wants bytes.
  const auto pixels = [](const PixelBuffer& buffer) {
    return QImage(reinterpret_cast<const uchar*>(buffer.Data()), buffer.Width(), buffer.Height(),
                  static_cast<qsizetype>(buffer.Stride()) * 4, QImage::Format_RGB32)
        .copy();
  };
  QCOMPARE(pixels(w.form->Core().Picture()), pixels(atBefore.Picture()));

  // Going back to the first screen checks that the picture is drawn again from the kept lines;
  // scaling the pixels there and back would not match the reference.
  for (QScreen* to : {other, first}) {
    const form::Form1& reference = to == other ? atAfter : atBefore;
    w.form->windowHandle()->setScreen(to);
    // The change of screen reaches the window through events, so the new density may arrive a
    // little later.
    QTRY_COMPARE(w.Image().devicePixelRatio(), to->devicePixelRatio());
    // A buffer of the new size with the whole trail in it; no handler ran, nothing was
    // drawn anew by the program.
    QCOMPARE(w.Image().size(), QSize(reference.Picture().Width(), reference.Picture().Height()));
    // The size must also differ from that of the other reference; if both had the same size, the
    // comparison above would not show that the buffer had been replaced.
    QVERIFY(w.Image().width() !=
            pixels(to == other ? atBefore.Picture() : atAfter.Picture()).width());
    QCOMPARE(w.form->Core().Picture().Trail().Size(), kept);
    QCOMPARE(w.Lines(), lines);
    QCOMPARE(pixels(w.form->Core().Picture()), pixels(reference.Picture()));
    // The window shows it where its backing store holds pixels of the new density (the
    // offscreen platform keeps the store at its first density after a move).
    auto* store = dynamic_cast<QImage*>(w.form->backingStore()->paintDevice());
    QVERIFY(store);
    if (store->devicePixelRatio() != to->devicePixelRatio()) continue;
    const QImage shown = ShownPicture(w);
    QImage expected = w.Image().copy(QRect(QPoint(0, 0), shown.size()));
    expected = expected.convertToFormat(QImage::Format_RGB32);
    expected.setDevicePixelRatio(1);
    QVERIFY2(shown == expected, "the window shows the picture at its new density");
  }
}

// Red is the lowest byte and blue the third: 197121 is 0x030201 and gives red 1, green 2, blue 3,
// and 16777214 is 0xFFFFFE with red 254. The three different channels would reveal a swapped
// order, which a grey cannot.
void Form1Test::colourToQt_data() {
  QTest::addColumn<uint>("colour");
  QTest::addColumn<QColor>("qt");
  QTest::newRow("yellow") << 65535u << QColor(255, 255, 0);
  QTest::newRow("red bar moved to 254") << 16777214u << QColor(254, 255, 255);
  QTest::newRow("blue only") << 16711680u << QColor(0, 0, 255);
  QTest::newRow("channels 1 2 3") << 197121u << QColor(1, 2, 3);
  QTest::newRow("dark grey background") << 0x404040u << QColor(64, 64, 64);
}

void Form1Test::colourToQt() {
  QFETCH(uint, colour);
  QFETCH(QColor, qt);
  QCOMPARE(ToQColor(Colour{colour}), qt);
}

// The drawing area shows the buffer it is given through an image over the buffer's own
// memory, at the buffer's pixel density: a line drawn into the buffer shows in the image
// without a copy.
void Form1Test::pictureBoxShowsItsBufferInPlace_data() {
  QTest::addColumn<double>("ratio");
  // A column of this type works because of the Q_DECLARE_METATYPE at the top, which has to stand
  // outside the namespaces and before this use.
  QTest::addColumn<PixelOrder>("order");
  QTest::addColumn<QImage::Format>("format");
  QTest::newRow("ratio 1") << 1.0 << PixelOrder::kBgrx << QImage::Format_RGB32;
  QTest::newRow("ratio 1.25") << 1.25 << PixelOrder::kBgrx << QImage::Format_RGB32;
  QTest::newRow("ratio 2") << 2.0 << PixelOrder::kBgrx << QImage::Format_RGB32;
  QTest::newRow("ratio 2, RGBX") << 2.0 << PixelOrder::kRgbx << QImage::Format_RGBX8888;
}

void Form1Test::pictureBoxShowsItsBufferInPlace() {
  QFETCH(double, ratio);
  QFETCH(PixelOrder, order);
  QFETCH(QImage::Format, format);
  // Declared before the box and so destroyed after it: the box and its image look into this memory
  // and do not own it.
  PixelBuffer buffer(kDrawingAreaSide, kDarkGrey, ratio, order);
  PictureBox box(buffer);
  QCOMPARE(&box.Buffer(), &buffer);
  // Taken before the line is drawn and not fetched again, so the colour found afterwards can only
  // come from shared memory. The image is const, so reading it does not make it detach into a copy
  // of its own.
  const QImage image = box.Image();
  QCOMPARE(image.format(), format);
  QCOMPARE(image.constBits(), reinterpret_cast<const uchar*>(buffer.Data()));
  QCOMPARE(image.size(), QSize(buffer.Width(), buffer.Height()));
  QCOMPARE(image.devicePixelRatio(), ratio);
  QCOMPARE(PixelAt(image, 3000, 2000), QColor(64, 64, 64));
  buffer.Line(1000, 2000, 6000, 2000, Rgb(10, 200, 30));
  QCOMPARE(PixelAt(image, 3000, 2000), QColor(10, 200, 30));
  // 100 twips lower is between 6 and 7 pixels at ratio 1, clear of the line: the drawing changed
  // the line's pixels and not the whole area.
  QCOMPARE(PixelAt(image, 3000, 2100), QColor(64, 64, 64));
}

void Form1Test::repaintCoversDirtyPixels_data() {
  QTest::addColumn<double>("ratio");
  QTest::addColumn<QRect>("dirty");  // device pixels: x, y, width, height
  for (double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
    const QByteArray name = " at ratio " + QByteArray::number(ratio);
    QTest::newRow("one pixel" + name) << ratio << QRect(5, 7, 1, 1);
    QTest::newRow("the corner pixel" + name) << ratio << QRect(0, 0, 1, 1);
    QTest::newRow("a row" + name) << ratio << QRect(17, 301, 439, 1);
    // The box reaches x = 28 + 878 = 906, past the 467 pixels of a picture at ratio 1. The area is
    // expected to cover it all the same, so LogicalArea must not cut to the picture.
    QTest::newRow("a box" + name) << ratio << QRect(28, 306, 878, 321);
  }
}

// The repaint of what changed covers every changed device pixel, with little to spare.
void Form1Test::repaintCoversDirtyPixels() {
  QFETCH(double, ratio);
  QFETCH(QRect, dirty);
  // Logical pixels are whole numbers, so the area has to be rounded outwards. At ratio 1.25 the
  // device pixel from 5 to 6 spans 4 to 4.8 logically; the area must reach at least from 4 to 5,
  // which is 5 to 6.25 in device pixels.
  const QRect logical =
      LogicalArea(PixelRect{dirty.x(), dirty.y(), dirty.width(), dirty.height()}, ratio);
  const QRectF device(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio,
                      logical.height() * ratio);
  QVERIFY(device.contains(QRectF(dirty)));
  // Allows 3 logical pixels of excess on each side, 3.75 device pixels at ratio 1.25. Without this
  // limit, repainting the whole picture would pass too.
  QVERIFY(QRectF(dirty).adjusted(-3 * ratio, -3 * ratio, 3 * ratio, 3 * ratio).contains(device));
  // When nothing has changed, the area must be empty; the margin may not turn it into a small
  // repaint at the corner.
  QVERIFY(LogicalArea(PixelRect{}, ratio).isEmpty());
}

// The fitting sums the advances of a text's characters where the font neither kerns nor joins
// them; every answer must be the toolkit's own, for numbers and for texts that do kern.
void Form1Test::textAdvanceIsTheToolkits() {
  QLineEdit box;
  // The seed is fixed and std::mt19937 gives the same numbers with every standard library, so a
  // text that fails will fail again. The remainders below keep that property, which the standard
  // distributions do not promise.
  std::mt19937 random(20261224);
  const QString numbers = QStringLiteral("0123456789-.E+");
  const QString kerning = QStringLiteral("AVTowaye.,0-");
  for (const QString& family : {box.font().family(), QStringLiteral("DejaVu Serif")}) {
    // Halves are exact in a double, so the loop really reaches 14 and covers 15 sizes. With two
    // families, two alphabets and 200 texts that makes 12,000 comparisons.
    for (double points = 7; points <= 14; points += 0.5) {
      QFont font(family);
      font.setPointSizeF(points);
      const QFontMetrics metrics(font, &box);
      for (const QString& alphabet : {numbers, kerning}) {
        for (int k = 0; k < 200; ++k) {
          QString text;
          const int length = 1 + static_cast<int>(random() % 16);
          for (int i = 0; i < length; ++i)
            text += alphabet[static_cast<int>(random() % alphabet.size())];
          // The comparison is exact, in whole pixels: a sum of rounded single advances could be
          // off by one and would be noticed here.
          QCOMPARE(toolkit::TextAdvance(metrics, font, &box, text),
                   metrics.horizontalAdvance(text));
        }
      }
    }
  }
}

// Supplies main() with a QApplication, which widgets need before the first one is built. The class
// with Q_OBJECT is declared in this source and not in a header, so its moc output is included
// after it.
QTEST_MAIN(Form1Test)
#include "test_form1.moc"
