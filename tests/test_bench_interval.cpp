// The benchmark's interval and verdict (bench/interval.h) on fixed samples whose answers are
// worked out by hand.

#include <QTest>
#include <cmath>
#include <vector>

#include "bench/interval.h"

using namespace tarvelo::bench;

class BenchIntervalTest : public QObject {
  Q_OBJECT

 private slots:
  void studentT();
  void meanOfFive();
  void ratioOfTwoRuns();
  void equalRatiosAreExact();
  void verdicts_data();
  void verdicts();
};

// Against the printed table of Student's t, two-sided 95 %.
void BenchIntervalTest::studentT() {
  QCOMPARE(StudentT95(1), 12.706);
  QCOMPARE(StudentT95(4), 2.776);
  const std::pair<std::size_t, double> table[] = {{11, 2.201}, {15, 2.131}, {20, 2.086},
                                                  {30, 2.042}, {60, 2.000}, {120, 1.980}};
  for (const auto& [df, t] : table) {
    QVERIFY2(std::abs(StudentT95(df) - t) < 0.002, qPrintable(QString::number(df)));
  }
}

// 1..5: mean 3, standard deviation sqrt(2.5), standard error sqrt(0.5), t = 2.776 at 4.
void BenchIntervalTest::meanOfFive() {
  const Interval in = MeanInterval({1, 2, 3, 4, 5});
  QCOMPARE(in.runs, std::size_t{5});
  QCOMPARE(in.estimate, 3.0);
  const double half = 2.776 * std::sqrt(0.5);
  QVERIFY(std::abs(in.low - (3 - half)) < 1e-9);
  QVERIFY(std::abs(in.high - (3 + half)) < 1e-9);
  QVERIFY(std::abs(in.relativeHalfWidth - half / 3) < 1e-9);
}

// Ratios e^0.1 and e^0.3: log mean 0.2, standard error 0.1, t = 12.706 at 1: the interval is
// exp(0.2 -+ 1.2706), around the geometric mean e^0.2.
void BenchIntervalTest::ratioOfTwoRuns() {
  const Interval in = RatioInterval({std::exp(0.1), std::exp(0.3)});
  QVERIFY(std::abs(in.estimate - std::exp(0.2)) < 1e-12);
  QVERIFY(std::abs(in.low - std::exp(0.2 - 1.2706)) < 1e-9);
  QVERIFY(std::abs(in.high - std::exp(0.2 + 1.2706)) < 1e-9);
  QVERIFY(std::abs(in.relativeHalfWidth - 1.2706) < 1e-9);
  // One run knows nothing of its spread.
  const Interval one = RatioInterval({1.02});
  QCOMPARE(one.estimate, 1.02);
  QVERIFY(one.low == 0 && std::isinf(one.high));
}

void BenchIntervalTest::equalRatiosAreExact() {
  const Interval in = RatioInterval({1.02, 1.02, 1.02});
  QVERIFY(std::abs(in.low - 1.02) < 1e-12 && std::abs(in.high - 1.02) < 1e-12);
  QCOMPARE(in.relativeHalfWidth, 0.0);
}

void BenchIntervalTest::verdicts_data() {
  QTest::addColumn<double>("low");
  QTest::addColumn<double>("high");
  QTest::addColumn<double>("goal");
  QTest::addColumn<int>("verdict");
  QTest::newRow("under") << 0.98 << 1.04 << 1.05 << int(Verdict::kMet);
  QTest::newRow("up to the goal") << 0.98 << 1.05 << 1.05 << int(Verdict::kMet);
  QTest::newRow("across") << 1.01 << 1.07 << 1.05 << int(Verdict::kNotDecided);
  QTest::newRow("from the goal") << 1.05 << 1.07 << 1.05 << int(Verdict::kNotDecided);
  QTest::newRow("over") << 1.06 << 1.09 << 1.05 << int(Verdict::kMissed);
  QTest::newRow("unbounded") << 0.0 << double(INFINITY) << 1.05 << int(Verdict::kNotDecided);
}

void BenchIntervalTest::verdicts() {
  QFETCH(double, low);
  QFETCH(double, high);
  QFETCH(double, goal);
  QFETCH(int, verdict);
  Interval in;
  in.low = low;
  in.high = high;
  in.estimate = (low + high) / 2;
  QCOMPARE(int(Judge(in, goal)), verdict);
}

QTEST_MAIN(BenchIntervalTest)
#include "test_bench_interval.moc"
