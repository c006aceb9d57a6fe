// Slider positions to values: coefficient and cross-point sliders, the scale slider and the
// typed scale.

#include <QByteArray>
#include <QTest>
#include <bit>
#include <cmath>
#include <cstdint>

#include "model/number_text.h"
#include "model/round4.h"
#include "model/slider_mapping.h"
#include "tests/exact_compare.h"

using tarvelo::CoefficientSliderValue;
using tarvelo::CrossPointSliderValue;
using tarvelo::kTicked;
using tarvelo::ReadTypedScale;
using tarvelo::ScaleSliderWidth;
using tarvelo::TypedScale;

namespace {

// The check value for the plain result. Tests pass kTicked instead when they want the reciprocal.
constexpr int kClear = 0;

// The ranges the layout gives the sliders.
constexpr std::int16_t kCoefficientMin = 1, kCoefficientMax = 200;
// This span has an exact middle, position 100, where the value is zero. The coefficient span
// 1..200 has its middle at 100.5, between two positions.
constexpr std::int16_t kCrossPointMin = 0, kCrossPointMax = 200;
constexpr std::int16_t kScaleMin = 1, kScaleMax = 100;

// Test rows hold positions as int; this narrows them to the type of the range constants. The
// positions used here lie in 0..200, so the cast loses nothing.
std::int16_t Position(int p) {
  return static_cast<std::int16_t>(p);
}

}  // namespace

// Qt Test runs each private slot as a test and calls a slot named with _data first to fill the
// rows of its partner. The tests share no members, so they can run alone or in another order.
class TestSliderMapping : public QObject {
  Q_OBJECT

 private slots:
  void coefficient_data();
  void coefficient();
  void coefficientStaysInRangeEverywhere();
  void crossPoint_data();
  void crossPoint();
  void scaleSlider_data();
  void scaleSlider();
  void scaleSliderTextReadsBackAtEveryPosition();
  void typedScale_data();
  void typedScale();
  void acceptedScaleKeepsCrossPointsInRange_data();
  void acceptedScaleKeepsCrossPointsInRange();
};

void TestSliderMapping::coefficient_data() {
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("check");
  QTest::addColumn<double>("expected");

  QTest::newRow("1 lowest") << 1 << kClear << -50.0;
  QTest::newRow("1 lowest reciprocal") << 1 << kTicked << -0.02;
  // The expected values follow -50 + 100 * (position - 1) / 199, to four decimals. Position 2
  // gives -50 + 0.5025 = -49.4975.
  QTest::newRow("2") << 2 << kClear << -49.4975;
  QTest::newRow("2 reciprocal") << 2 << kTicked << -0.0202;
  QTest::newRow("100 start") << 100 << kClear << -0.2513;
  // The reciprocal is of the value before rounding: -50 / 199 inverts to -3.98, whereas inverting
  // the rounded -0.2513 would give -3.9793.
  QTest::newRow("100 start reciprocal") << 100 << kTicked << -3.98;
  QTest::newRow("101") << 101 << kClear << 0.2513;
  QTest::newRow("101 reciprocal") << 101 << kTicked << 3.98;
  QTest::newRow("200 highest") << 200 << kClear << 50.0;
  QTest::newRow("200 highest reciprocal") << 200 << kTicked << 0.02;
  // Only the value 1 selects the reciprocal.
  QTest::newRow("200 check value 2 is no tick") << 200 << 2 << 50.0;
  QTest::newRow("200 check value -1 is no tick") << 200 << -1 << 50.0;
}

void TestSliderMapping::coefficient() {
  QFETCH(int, position);
  QFETCH(int, check);
  QFETCH(double, expected);
  COMPARE_EXACT(CoefficientSliderValue(Position(position), kCoefficientMin, kCoefficientMax, check),
                expected);
}

void TestSliderMapping::coefficientStaysInRangeEverywhere() {
  // The span 1..200 is odd, so no position is the exact middle and the reciprocal never
  // divides by zero: values run from -50 to 50, reciprocals between 0.02 and 3.98.
  for (int p = kCoefficientMin; p <= kCoefficientMax; ++p) {
    const double plain =
        CoefficientSliderValue(Position(p), kCoefficientMin, kCoefficientMax, kClear);
    const double inverse =
        CoefficientSliderValue(Position(p), kCoefficientMin, kCoefficientMax, kTicked);
    // The values nearest to zero are -0.2513 and 0.2513, at positions 100 and 101. The message
    // carries the position because the loop has no data rows to name the failing case.
    QVERIFY2(plain >= -50 && plain <= 50 && plain != 0, qPrintable(QString::number(p)));
    // Both bounds are reached: 1 / 50 = 0.02 at the two ends and 199 / 50 = 3.98 beside the
    // middle.
    QVERIFY2(std::fabs(inverse) >= 0.02 && std::fabs(inverse) <= 3.98,
             qPrintable(QString::number(p)));
    // A reciprocal keeps the sign of its value, and neither is zero here, so comparing the two
    // signs is enough.
    QCOMPARE(plain < 0, inverse < 0);
  }
}

void TestSliderMapping::crossPoint_data() {
  QTest::addColumn<double>("width");
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("check");
  QTest::addColumn<double>("expected");

  // One position with its expected values at scales 1 and 10, plain and ticked. The loop below
  // turns each entry into four test rows.
  struct Row {
    int position;
    double width1, ticked1, width10, ticked10;
  };
  // Plain values follow scale * (position - 100) / 100: position 99 at scale 10 gives -0.1, and
  // ticked -10. At position 100 there is no reciprocal to take, so the ticked value is 0 as well.
  const Row rows[] = {
      {0, -1, -1, -10, -0.1},   {1, -0.99, -1.0101, -9.9, -0.101},
      {50, -0.5, -2, -5, -0.2}, {99, -0.01, -100, -0.1, -10},
      {100, 0, 0, 0, 0},        {150, 0.5, 2, 5, 0.2},
      {200, 1, 1, 10, 0.1},
  };
  for (const Row& r : rows) {
    const QByteArray at = "position " + QByteArray::number(r.position);
    QTest::newRow(at + " scale 1") << 1.0 << r.position << kClear << r.width1;
    QTest::newRow(at + " scale 1 reciprocal") << 1.0 << r.position << kTicked << r.ticked1;
    QTest::newRow(at + " scale 10") << 10.0 << r.position << kClear << r.width10;
    QTest::newRow(at + " scale 10 reciprocal") << 10.0 << r.position << kTicked << r.ticked10;
  }

  // A negative scale runs the slider the other way.
  QTest::newRow("position 0 scale -1") << -1.0 << 0 << kClear << 1.0;
  QTest::newRow("position 200 scale -1") << -1.0 << 200 << kClear << -1.0;
  QTest::newRow("position 0 scale -10") << -10.0 << 0 << kClear << 10.0;
  // Here -10 * (50 - 100) / 100 = 5: the lower half of the slider turns positive under a negative
  // scale.
  QTest::newRow("position 50 scale -10") << -10.0 << 50 << kClear << 5.0;
  QTest::newRow("position 200 scale -10") << -10.0 << 200 << kClear << -10.0;
  QTest::newRow("position 0 scale -10 reciprocal") << -10.0 << 0 << kTicked << 0.1;
  // The middle stays zero when ticked under a negative scale too, instead of becoming infinite.
  QTest::newRow("position 100 scale -10 reciprocal") << -10.0 << 100 << kTicked << 0.0;
}

void TestSliderMapping::crossPoint() {
  QFETCH(double, width);
  QFETCH(int, position);
  QFETCH(int, check);
  QFETCH(double, expected);
  COMPARE_EXACT(
      CrossPointSliderValue(width, Position(position), kCrossPointMin, kCrossPointMax, check),
      expected);
}

// The expected widths grow by a constant factor per step: they fit 0.01 * 10^(4 * (position - 1) /
// 99), cut to three decimals and not rounded. Position 51 gives 1.0476, hence 1.047.
void TestSliderMapping::scaleSlider_data() {
  QTest::addColumn<int>("position");
  QTest::addColumn<double>("width");
  QTest::addColumn<QByteArray>("text");

  QTest::newRow("1 top exactly 0.01") << 1 << 0.01 << QByteArray("0.01");
  // The uncut width is about 0.01097, so cutting it to three decimals gives the same 0.01 as
  // position 1.
  QTest::newRow("2 same as top") << 2 << 0.01 << QByteArray("0.01");
  QTest::newRow("50 start") << 50 << 0.954 << QByteArray("0.954");
  QTest::newRow("51") << 51 << 1.047 << QByteArray("1.047");
  QTest::newRow("99") << 99 << 91.116 << QByteArray("91.116");
  QTest::newRow("100 bottom exactly 100") << 100 << 100.0 << QByteArray("100");
}

void TestSliderMapping::scaleSlider() {
  QFETCH(int, position);
  QFETCH(double, width);
  QFETCH(QByteArray, text);
  const double w = ScaleSliderWidth(Position(position), kScaleMin, kScaleMax);
  COMPARE_EXACT(w, width);
  // The text is made from the computed width, not from the expected one, so the row checks the two
  // steps in sequence.
  QCOMPARE(QByteArray::fromStdString(tarvelo::WriteNumber(w)), text);
}

void TestSliderMapping::scaleSliderTextReadsBackAtEveryPosition() {
  // The scale slider writes its width into the scale field, whose typed-scale rule then
  // reads it back: that must leave the width exactly as the slider set it.
  double previous = 0;
  for (int p = kScaleMin; p <= kScaleMax; ++p) {
    const double w = ScaleSliderWidth(Position(p), kScaleMin, kScaleMax);
    const QByteArray where = "position " + QByteArray::number(p);
    // Widths may repeat but must not fall, hence >= and not >: positions 1 and 2 both give 0.01.
    // Starting previous at 0 lets the first position pass.
    QVERIFY2(w >= 0.01 && w <= 100 && w >= previous, where.constData());
    const std::string text = tarvelo::WriteNumber(w);
    const auto point = text.find('.');
    // At most three digits may follow the point: "91.116" has 6 characters with the point at index
    // 2, and 6 - 2 - 1 = 3. Whole numbers such as "100" have no point and pass by the first
    // condition.
    QVERIFY2(point == std::string::npos || text.size() - point - 1 <= 3, text.c_str());
    // Reading and rounding are checked on their own first, so a failure here is told apart from
    // one in the typed-scale rule below.
    COMPARE_EXACT(tarvelo::Round4(tarvelo::ReadNumber(text)), w);
    const TypedScale typed = ReadTypedScale(text);
    COMPARE_EXACT(typed.areaWidth, w);
    QVERIFY2(!typed.putBackOne, where.constData());
    previous = w;
  }
}

// putBackOne marks a text that gives no usable scale; the width is then 1 whatever was typed.
void TestSliderMapping::typedScale_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<double>("width");
  QTest::addColumn<bool>("putBackOne");

  QTest::newRow("2.34567 rounds") << QByteArray("2.34567") << 2.3457 << false;
  QTest::newRow("negative -2") << QByteArray("-2") << -2.0 << false;
  QTest::newRow("one") << QByteArray("1") << 1.0 << false;
  QTest::newRow("0.00005 rounds up to 0.0001") << QByteArray("0.00005") << 0.0001 << false;
  QTest::newRow("large but in range") << QByteArray("1e300") << 1e300 << false;
  QTest::newRow("0.00004 rounds to 0") << QByteArray("0.00004") << 1.0 << true;
  // Halves round upward, not away from zero: 0.00005 becomes 0.0001, but -0.00005 becomes 0 and is
  // refused as a zero scale.
  QTest::newRow("-0.00005 rounds to 0") << QByteArray("-0.00005") << 1.0 << true;
  QTest::newRow("zero") << QByteArray("0") << 1.0 << true;
  QTest::newRow("empty") << QByteArray("") << 1.0 << true;
  QTest::newRow("not a number abc") << QByteArray("abc") << 1.0 << true;
  QTest::newRow("too large for a double") << QByteArray("1e400") << 1.0 << true;
  QTest::newRow("too large negative") << QByteArray("-1e400") << 1.0 << true;
  // Rounding to four decimals by way of a multiplication by 10000 would need 1.8e308, past the
  // largest double of about 1.797e308. The 1e300 above needs only 1e304 and is accepted.
  QTest::newRow("too large to round 1.8e304") << QByteArray("1.8e304") << 1.0 << true;
  QTest::newRow("too large to round -1e305") << QByteArray("-1e305") << 1.0 << true;
}

void TestSliderMapping::typedScale() {
  QFETCH(QByteArray, text);
  QFETCH(double, width);
  QFETCH(bool, putBackOne);
  const TypedScale typed = ReadTypedScale(text.toStdString());
  COMPARE_EXACT(typed.areaWidth, width);
  QCOMPARE(typed.putBackOne, putBackOne);
  if (putBackOne) {
    // The text put back reads as the scale it stands for, and is not refused again.
    const TypedScale again = ReadTypedScale(tarvelo::WriteNumber(typed.areaWidth));
    COMPARE_EXACT(again.areaWidth, 1.0);
    QVERIFY(!again.putBackOne);
  }
}

// The rows sit at the edges of what is accepted: the smallest steps of four decimals on both sides
// of zero, and 1.7e304, just below the refused 1.8e304.
void TestSliderMapping::acceptedScaleKeepsCrossPointsInRange_data() {
  QTest::addColumn<QByteArray>("text");

  QTest::newRow("smallest 0.0001") << QByteArray("0.0001");
  QTest::newRow("smallest negative -0.0001") << QByteArray("-0.0001");
  QTest::newRow("1e304") << QByteArray("1e304");
  QTest::newRow("1.7e304") << QByteArray("1.7e304");
  QTest::newRow("-1.7e304") << QByteArray("-1.7e304");
}

void TestSliderMapping::acceptedScaleKeepsCrossPointsInRange() {
  // Whatever scale the typed-scale rule lets through, the cross-point sliders still give
  // finite values at every position, plain or reciprocal.
  QFETCH(QByteArray, text);
  const TypedScale typed = ReadTypedScale(text.toStdString());
  // A zero width would make each slider position zero and leave the loop below with nothing to
  // show.
  QVERIFY(std::isfinite(typed.areaWidth) && typed.areaWidth != 0);
  for (int p = kCrossPointMin; p <= kCrossPointMax; ++p) {
    // The reciprocal is the harder case for tiny scales: 0.0001 at position 101 is 0.000001, whose
    // reciprocal is 1000000. The plain value is the harder one for huge scales.
    for (int check : {kClear, kTicked}) {
      const double v = CrossPointSliderValue(typed.areaWidth, Position(p), kCrossPointMin,
                                             kCrossPointMax, check);
      // isfinite rejects NaN as well as both infinities, so a zero divided by zero would be caught
      // too.
      QVERIFY2(std::isfinite(v), qPrintable(QStringLiteral("position %1").arg(p)));
    }
  }
}

// The guiless main creates only a QCoreApplication, so the tests need no display. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSliderMapping)
#include "test_slider_mapping.moc"
