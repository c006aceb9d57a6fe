// Rounding to four decimals, halves towards plus infinity, in four double steps.

#include <QByteArray>
#include <QTest>
#include <bit>
#include <cmath>
#include <limits>

#include "model/number_text.h"
#include "model/round4.h"
#include "tests/exact_compare.h"

using tarvelo::Round4;
using tarvelo::WriteNumber;

// Each worked value is followed through three stages: the double product with 10000, the rounded
// double and the text written from it. The remaining tests cover what such a table shows poorly,
// the sign of a zero result and the non-finite values.
class TestRound4 : public QObject {
  Q_OBJECT

 private slots:
  void workedValues_data();
  void workedValues();
  void neverNegativeZero_data();
  void neverNegativeZero();
  void nonFinitePassThrough();
};

void TestRound4::workedValues_data() {
  QTest::addColumn<double>("x");
  QTest::addColumn<double>("product");  // x * 10000 as a double
  QTest::addColumn<double>("result");
  QTest::addColumn<QByteArray>("text");

  // The product 1234.5 is an exact half and goes up to 1235. Its negative in the next row also
  // goes up, from -1234.5 to -1234, so the results are not mirror images.
  QTest::newRow("0.12345 half up") << 0.12345 << 1234.5 << 0.1235 << QByteArray("0.1235");
  QTest::newRow("-0.12345 half up") << -0.12345 << -1234.5 << -0.1234 << QByteArray("-0.1234");
  QTest::newRow("2.00005 half up") << 2.00005 << 20000.5 << 2.0001 << QByteArray("2.0001");
  QTest::newRow("-2.00005 half up") << -2.00005 << -20000.5 << -2.0 << QByteArray("-2");
  // 0.25125 looks like a half in decimal, but the double product falls just short of one.
  // -2512.4999999999995 is nearer to -2512 than to -2513, so the tie rule plays no part.
  QTest::newRow("-0.25125 just below half")
      << -0.25125 << -2512.4999999999995 << -0.2512 << QByteArray("-0.2512");
  QTest::newRow("1.00005 just above half")
      << 1.00005 << 10000.500000000002 << 1.0001 << QByteArray("1.0001");
  // The product lies just past the half, so it goes to -10001. Compare -2.00005, whose product is
  // exactly -20000.5 and goes up to -20000.
  QTest::newRow("-1.00005 just beyond half")
      << -1.00005 << -10000.500000000002 << -1.0001 << QByteArray("-1.0001");
  QTest::newRow("0.00015 just below half")
      << 0.00015 << 1.4999999999999998 << 0.0001 << QByteArray("0.0001");
  QTest::newRow("0.00005 half up") << 0.00005 << 0.5 << 0.0001 << QByteArray("0.0001");
  // -0.5 goes up to zero, and that zero must be positive for the text to read "0".
  QTest::newRow("-0.00005 half up to zero") << -0.00005 << -0.5 << 0.0 << QByteArray("0");
  QTest::newRow("0.00001 to zero") << 0.00001 << 0.1 << 0.0 << QByteArray("0");
  QTest::newRow("one third") << 1.0 / 3 << 3333.333333333333 << 0.3333 << QByteArray("0.3333");
  QTest::newRow("minus two thirds")
      << -2.0 / 3 << -6666.666666666666 << -0.6667 << QByteArray("-0.6667");
  QTest::newRow("minus one") << -1.0 << -10000.0 << -1.0 << QByteArray("-1");
  QTest::newRow("3.14159265") << 3.14159265 << 31415.9265 << 3.1416 << QByteArray("3.1416");
  // Halves that are exact in binary, too: 1/32 is 312.5 ten-thousandths.
  QTest::newRow("exact half 1/32 up") << 0.03125 << 312.5 << 0.0313 << QByteArray("0.0313");
  QTest::newRow("exact half -1/32 up") << -0.03125 << -312.5 << -0.0312 << QByteArray("-0.0312");
}

void TestRound4::workedValues() {
  QFETCH(double, x);
  QFETCH(double, product);
  QFETCH(double, result);
  QFETCH(QByteArray, text);
  // The row's own premise comes first: if the multiplication did not give this double, the
  // expected result below would rest on the wrong side of a half.
  COMPARE_EXACT(x * 10000, product);
  COMPARE_EXACT(Round4(x), result);
  QCOMPARE(QByteArray::fromStdString(WriteNumber(Round4(x))), text);
}

void TestRound4::neverNegativeZero_data() {
  QTest::addColumn<double>("x");

  QTest::newRow("negative zero") << -0.0;
  // The negative value nearest to zero; even times 10000 it stays far above -0.5, so it has to
  // round to zero.
  QTest::newRow("smallest negative subnormal") << -std::numeric_limits<double>::denorm_min();
  QTest::newRow("-1e-300") << -1e-300;
  QTest::newRow("-0.00001") << -0.00001;
  QTest::newRow("-0.00004999") << -0.00004999;
  QTest::newRow("-0.00005 exactly half") << -0.00005;
  QTest::newRow("positive zero") << 0.0;
  QTest::newRow("0.00004999") << 0.00004999;
}

void TestRound4::neverNegativeZero() {
  QFETCH(double, x);
  // For doubles -0.0 == 0.0 holds, so a plain equality test could not see a lost or kept sign;
  // hence the exact comparison.
  COMPARE_EXACT(Round4(x), 0.0);
}

void TestRound4::nonFinitePassThrough() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // NaN is unequal to itself, so it is recognised with isnan and not compared with an expected
  // value.
  QVERIFY(std::isnan(Round4(std::numeric_limits<double>::quiet_NaN())));
  COMPARE_EXACT(Round4(inf), inf);
  COMPARE_EXACT(Round4(-inf), -inf);
}

QTEST_GUILESS_MAIN(TestRound4)
#include "test_round4.moc"
