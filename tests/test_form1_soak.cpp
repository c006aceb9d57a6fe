// A long seeded run of random events on the real main window: slider steps by key and by
// mouse, hostile and ordinary texts, both conversions, check boxes, colour bars, clearing and
// typed scales. After every event the window must hold a state the program can stand on.

#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <array>
#include <cmath>
#include <random>

#include "model/number_text.h"
#include "model/round4.h"
#include "tests/form1_fixture.h"
#include "view/scene.h"

using namespace tarvelo;
using namespace tarvelo::testing;

namespace {

constexpr int kEvents = 100000;
constexpr std::uint64_t kSeed = 20261223;

QStringList HostileTexts() {
  return {QString(),
          QStringLiteral("-"),
          QStringLiteral("+"),
          QStringLiteral("."),
          QStringLiteral("-."),
          QStringLiteral("e"),
          QStringLiteral("1e"),
          QStringLiteral("1e400"),
          QStringLiteral("-1e400"),
          QStringLiteral("-1e-400"),
          QStringLiteral("1e-320"),
          QString(10000, QLatin1Char('9')),
          QStringLiteral("-") + QString(10000, QLatin1Char('7')),
          QStringLiteral("0.") + QString(10000, QLatin1Char('0')) + QStringLiteral("1"),
          QStringLiteral("abc"),
          QStringLiteral("nan"),
          QStringLiteral("-inf"),
          QStringLiteral("0x1p3"),
          QStringLiteral("1,5"),
          QStringLiteral("1 000"),
          QStringLiteral("\t-2\n"),
          QString::fromUtf8("平面の方程式"),
          QString::fromUtf8("１２３"),
          QStringLiteral("\x01\x02\x7f"),
          QString(QChar(0)),
          QStringLiteral("0"),
          QStringLiteral("-0"),
          QStringLiteral("0.00004")};
}

// A press or release of the left button at a point of a control, sent to it at once.
void SendMouse(QWidget* control, QEvent::Type type, QPoint at) {
  const QPointF local(at);
  QMouseEvent event(type, local, control->mapToGlobal(local), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(control, &event);
}

void Click(QWidget* control) {
  const QPoint centre = control->rect().center();
  SendMouse(control, QEvent::MouseButtonPress, centre);
  SendMouse(control, QEvent::MouseButtonRelease, centre);
}

}  // namespace

class Form1SoakTest : public QObject {
  Q_OBJECT

 private slots:
  void randomEvents();
};

void Form1SoakTest::randomEvents() {
  // The window stays hidden: this run is about the state the program is left in, and a shown
  // window repaints at once at every press of a button or scroll bar, which would make it
  // several times slower. What the window shows is tested on its own.
  Window w;
  std::mt19937_64 random(kSeed);
  const auto pick = [&random](std::size_t count) {
    return static_cast<std::size_t>(random() % count);
  };

  const std::array<const char*, 7> valueSliders = {
      "ABC_HSB(0)", "ABC_HSB(1)", "ABC_HSB(2)", "D_HSB", "ABG_HSB(0)", "ABG_HSB(1)", "ABG_HSB(2)"};
  const std::array<const char*, 3> colourBars = {"color_HSB(0)", "color_HSB(1)", "color_HSB(2)"};
  const std::array<const char*, 7> checks = {"ABC_CHK(0)", "ABC_CHK(1)", "ABC_CHK(2)", "D_CHK",
                                             "ABG_CHK(0)", "ABG_CHK(1)", "ABG_CHK(2)"};
  const std::array<const char*, 8> entries = {"ABC_TXT(0)", "ABC_TXT(1)", "ABC_TXT(2)",
                                              "D_TXT",      "ABG_TXT(0)", "ABG_TXT(1)",
                                              "ABG_TXT(2)", "MaxArea_TXT"};
  const std::array<Qt::Key, 8> keys = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                       Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
  const std::array<QStyle::SubControl, 4> parts = {
      QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddPage,
      QStyle::SC_ScrollBarSubPage};
  const QStringList hostile = HostileTexts();

  // What this run last typed into each entry; any other text there the program wrote.
  std::array<QString, 8> typed;
  for (std::size_t k = 0; k < entries.size(); ++k) typed[k] = QStringLiteral("\x01unset");
  bool colourMoved = false;

  for (int event = 0; event < kEvents; ++event) {
    const double scaleBefore = w.form->Scale();
    bool scaleMayChange = false;
    QString what;
    switch (pick(12)) {
      case 0:
      case 1: {  // a key on a value slider
        const char* name = valueSliders[pick(valueSliders.size())];
        QTest::keyClick(w.Get<QScrollBar>(name), keys[pick(keys.size())]);
        what = QLatin1String(name);
        break;
      }
      case 2:
      case 3: {  // a click on an arrow or in the trough of a value slider or the scale slider
        const bool scale = pick(8) == 0;
        const char* name = scale ? "Area_VSB" : valueSliders[pick(valueSliders.size())];
        auto* bar = w.Get<QScrollBar>(name);
        const QPoint at = Centre(bar, parts[pick(parts.size())]);
        SendMouse(bar, QEvent::MouseButtonPress, at);
        SendMouse(bar, QEvent::MouseButtonRelease, at);
        scaleMayChange = scale;
        what = QLatin1String(name) + QStringLiteral(" click");
        break;
      }
      case 4: {  // a key on the scale slider
        QTest::keyClick(w.Get<QScrollBar>("Area_VSB"), keys[pick(keys.size())]);
        scaleMayChange = true;
        what = QStringLiteral("Area_VSB key");
        break;
      }
      case 5: {  // a hostile text pasted into an entry
        const std::size_t k = pick(entries.size());
        w.SetText(entries[k], hostile[static_cast<qsizetype>(pick(hostile.size()))]);
        typed[k] = w.Text(entries[k]);
        scaleMayChange = k == 7;
        what = QStringLiteral("paste into ") + QLatin1String(entries[k]);
        break;
      }
      case 6: {  // an ordinary number typed over an entry's text
        const std::size_t k = pick(entries.size());
        auto* box = w.Get<QLineEdit>(entries[k]);
        const int magnitude = static_cast<int>(pick(13)) - 6;
        const double value =
            (static_cast<double>(pick(20001)) - 10000.0) / 1000.0 * std::pow(10.0, magnitude);
        box->selectAll();
        QTest::keyClicks(box, QString::fromStdString(WriteNumber(value)));
        typed[k] = box->text();
        scaleMayChange = k == 7;
        what = QStringLiteral("typing into ") + QLatin1String(entries[k]);
        break;
      }
      case 7:
      case 8:  // a conversion button
        Click(w.Get(pick(2) == 0 ? "ABCDtoABG_BTN" : "ABGtoABCD_BTN"));
        what = QStringLiteral("conversion");
        break;
      case 9:  // an "Exp 1/t" check box
        Click(w.Get<QCheckBox>(checks[pick(checks.size())]));
        what = QStringLiteral("check box");
        break;
      case 10: {  // a colour bar, by key or by value
        auto* bar = w.Get<QScrollBar>(colourBars[pick(colourBars.size())]);
        if (pick(2) == 0) {
          QTest::keyClick(bar, keys[pick(keys.size())]);
        } else {
          bar->setValue(static_cast<int>(pick(256)));
        }
        colourMoved = true;
        what = QStringLiteral("colour bar");
        break;
      }
      case 11:
        if (pick(4) == 0) {
          Click(w.Get("CLS_BTN"));
          what = QStringLiteral("clear");
        } else {
          w.Get<QLineEdit>("MaxArea_TXT")
              ->setText(QString::fromStdString(
                  WriteNumber(static_cast<double>(pick(2001)) / 100.0 - 10.0)));
          typed[7] = w.Text("MaxArea_TXT");
          scaleMayChange = true;
          what = QStringLiteral("typed scale");
        }
        break;
    }
    if (event % 64 == 0) QCoreApplication::processEvents();

    const QByteArray where = QByteArray::number(event) + " " + what.toUtf8();
    QVERIFY2(w.mostOpen <= 1, where);
    QVERIFY2(!w.form->Locked(), where);
    const double scale = w.form->Scale();
    QVERIFY2(std::isfinite(scale) && scale != 0, where);
    if (!scaleMayChange) QVERIFY2(scale == scaleBefore, where);
    const Colour expected = colourMoved ? Rgb(w.Get<QScrollBar>("color_HSB(0)")->value(),
                                              w.Get<QScrollBar>("color_HSB(1)")->value(),
                                              w.Get<QScrollBar>("color_HSB(2)")->value())
                                        : kYellow;
    QVERIFY2(w.form->LineColour() == expected, where);
    // A scale that reads as zero is never left standing in the field.
    QVERIFY2(Round4(ReadNumber(w.Text("MaxArea_TXT").toStdString())) != 0, where);
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const QString text = w.Text(entries[k]);
      if (text == typed[k]) continue;
      QVERIFY2(std::isfinite(ReadNumber(text.toStdString())),
               where + " wrote " + text.left(40).toUtf8() + " into " + entries[k]);
    }
  }
  QVERIFY(w.Lines() > 0);
}

QTEST_MAIN(Form1SoakTest)
#include "test_form1_soak.moc"
