// Converting the equation into the cross points and back: target = Round4(-d / source).

#include <QByteArray>
#include <QString>
#include <QTest>
#include <array>
#include <string>

#include "model/number_text.h"
#include "model/recompute.h"
#include "model/round4.h"

using tarvelo::kOutOfRangeMessage;
using tarvelo::kZeroProductMessage;
using tarvelo::Recompute;
using tarvelo::RecomputeOutcome;
using tarvelo::RecomputeResult;

namespace {

// The data tables hold QByteArray while Recompute takes std::string, so the conversion happens
// here once. toStdString copies by length, so an empty cell arrives as an empty string. The
// sources keep their order, which ties s0 to targets[0] in the checks below.
RecomputeResult Run(const QByteArray& s0, const QByteArray& s1, const QByteArray& s2,
                    const QByteArray& d) {
  return Recompute({s0.toStdString(), s1.toStdString(), s2.toStdString()}, d.toStdString());
}

// A string_view need not end in a terminating zero, so the length is passed on explicitly;
// fromUtf8 with the pointer alone would look for one.
QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// True just when all three targets are empty strings. A target of "0" counts as a result, so a
// refusal that had filled in zeros would not pass.
bool NoTargets(const RecomputeResult& r) {
  return r.targets[0].empty() && r.targets[1].empty() && r.targets[2].empty();
}

}  // namespace

// Qt Test runs the private slots as test functions, and calls written and refused once for each
// row of their _data partners. The two tables split the inputs by outcome: written expects three
// texts, refused expects a reason and no texts. The drift and tiny-source tests stand apart
// because they chain two calls or compute their expected value.
class TestRecompute : public QObject {
  Q_OBJECT

 private slots:
  void written_data();
  void written();
  void driftsWhenConvertedBackAndForth();
  void tinySourcesWhoseProductStaysNonZero();
  void refused_data();
  void refused();
  void messages();
};

void TestRecompute::written_data() {
  QTest::addColumn<QByteArray>("s0");
  QTest::addColumn<QByteArray>("s1");
  QTest::addColumn<QByteArray>("s2");
  QTest::addColumn<QByteArray>("d");
  QTest::addColumn<QByteArray>("t0");
  QTest::addColumn<QByteArray>("t1");
  QTest::addColumn<QByteArray>("t2");

  // The values must be streamed in the order the columns were added, and with the column's exact
  // type, hence the QByteArray wrapper around each literal.
  auto row = [](const char* tag, const char* s0, const char* s1, const char* s2, const char* d,
                const char* t0, const char* t1, const char* t2) {
    QTest::newRow(tag) << QByteArray(s0) << QByteArray(s1) << QByteArray(s2) << QByteArray(d)
                       << QByteArray(t0) << QByteArray(t1) << QByteArray(t2);
  };
  row("equation 1 2 4 to cross points", "1", "2", "4", "1", "-1", "-0.5", "-0.25");
  // The same call serves both directions, since x = -d / y solved for y is y = -d / x. Here -1 / 2
  // = -0.5, -1 / -4 = 0.25 and -1 / 0.5 = -2.
  row("cross points 2 -4 0.5 to equation", "2", "-4", "0.5", "1", "-0.5", "0.25", "-2");
  row("start-up equation to cross points", "1", "1", "1", "1", "-1", "-1", "-1");
  row("start-up cross points to equation", "-1", "-1", "-1", "1", "1", "1", "1");
  row("a 3 rounds to four decimals", "3", "1", "1", "1", "-0.3333", "-1", "-1");
  // With d = -2 the numerator is +2: 2 / 2 = 1, 2 / -8 = -0.25 and 2 / 3 rounds to 0.6667.
  row("negative d", "2", "-8", "3", "-2", "1", "-0.25", "0.6667");
  // Negating d = 0 gives a negative zero in floating point, and so does the quotient by a positive
  // source; the text still has to be "0" without a sign.
  row("d 0 gives 0 0 0", "1", "2", "3", "0", "0", "0", "0");
  row("d -0 gives 0 0 0", "1", "-2", "3", "-0", "0", "0", "0");
  row("d unreadable reads as 0", "1", "2", "3", "abc", "0", "0", "0");
  row("d empty reads as 0", "1", "2", "3", "", "0", "0", "0");
  // -1 / 1e6 is -0.000001 and its neighbour +0.000001; both vanish at four decimals, and the minus
  // must vanish too.
  row("quotient rounding to 0", "1e6", "-1e6", "1", "1", "0", "0", "-1");
  // The reader skips blanks, even inside a number, and stops at the first character that does not
  // fit: "4x" is 4, "1,5" is 1 and "1 0" is 10. So the targets are -10 / 2, -10 / 4 and -10 / 1.
  row("texts with blanks and tails", " 2 ", "4x", "1,5", "1 0", "-5", "-2.5", "-10");
  // The product is ((1 * v0) * v1) * v2: here 1e200 * 1e-200 is 1 before the last factor.
  row("large then tiny sources", "1e200", "1e-200", "1e-200", "0", "0", "0", "0");
}

void TestRecompute::written() {
  QFETCH(QByteArray, s0);
  QFETCH(QByteArray, s1);
  QFETCH(QByteArray, s2);
  QFETCH(QByteArray, d);
  QFETCH(QByteArray, t0);
  QFETCH(QByteArray, t1);
  QFETCH(QByteArray, t2);
  const RecomputeResult r = Run(s0, s1, s2, d);
  // The outcome is checked first because QCOMPARE leaves the function on failure; a wrong refusal
  // then shows as such and not as a mismatch of texts.
  QCOMPARE(r.outcome, RecomputeOutcome::kWritten);
  QCOMPARE(QByteArray::fromStdString(r.targets[0]), t0);
  QCOMPARE(QByteArray::fromStdString(r.targets[1]), t1);
  QCOMPARE(QByteArray::fromStdString(r.targets[2]), t2);
}

void TestRecompute::driftsWhenConvertedBackAndForth() {
  // a = 3 gives alpha -0.3333, which gives a = 3.0003 back, not 3.
  const RecomputeResult there = Run("3", "1", "1", "1");
  QCOMPARE(there.outcome, RecomputeOutcome::kWritten);
  QCOMPARE(there.targets[0], std::string("-0.3333"));
  // The second pass reads the rounded texts, not the quotients behind them: -1 / -0.3333 is
  // 3.00030003, which rounds to 3.0003. The two -1 targets come back as exactly 1.
  const RecomputeResult back =
      Recompute({there.targets[0], there.targets[1], there.targets[2]}, "1");
  QCOMPARE(back.outcome, RecomputeOutcome::kWritten);
  QCOMPARE(back.targets[0], std::string("3.0003"));
  QCOMPARE(back.targets[1], std::string("1"));
  QCOMPARE(back.targets[2], std::string("1"));
}

void TestRecompute::tinySourcesWhoseProductStaysNonZero() {
  // 1e-300 is still a double, so the test on the product lets these through.
  const RecomputeResult r = Run("1e-100", "1e-100", "1e-100", "1");
  QCOMPARE(r.outcome, RecomputeOutcome::kWritten);
  // The quotient is about -1e100, so the expected text is built with the same rounding and writing
  // functions instead of being spelled out. This checks that Recompute agrees with them, not the
  // digits themselves.
  const std::string expected = tarvelo::WriteNumber(tarvelo::Round4(-1 / 1e-100));
  for (const std::string& t : r.targets) QCOMPARE(t, expected);
}

void TestRecompute::refused_data() {
  QTest::addColumn<QByteArray>("s0");
  QTest::addColumn<QByteArray>("s1");
  QTest::addColumn<QByteArray>("s2");
  QTest::addColumn<QByteArray>("d");
  QTest::addColumn<RecomputeOutcome>("outcome");

  // The outcome leads the arguments for easy reading but is streamed last, because its column was
  // added last.
  auto row = [](RecomputeOutcome outcome, const char* tag, const char* s0, const char* s1,
                const char* s2, const char* d) {
    QTest::newRow(tag) << QByteArray(s0) << QByteArray(s1) << QByteArray(s2) << QByteArray(d)
                       << outcome;
  };
  // A zero product: a zero or unreadable source, or an underflow.
  row(RecomputeOutcome::kZeroProduct, "a zero", "0", "1", "1", "1");
  row(RecomputeOutcome::kZeroProduct, "b zero", "1", "0", "1", "1");
  row(RecomputeOutcome::kZeroProduct, "gamma zero", "2", "-4", "0", "1");
  row(RecomputeOutcome::kZeroProduct, "negative zero", "1", "-0", "1", "1");
  row(RecomputeOutcome::kZeroProduct, "zero written with decimals", "1", "1", "0.000", "1");
  // An unreadable source reads as 0 and is refused, whereas an unreadable d also reads as 0 but is
  // accepted, as the written rows show.
  row(RecomputeOutcome::kZeroProduct, "b unreadable", "1", "abc", "1", "1");
  row(RecomputeOutcome::kZeroProduct, "b empty", "1", "", "1", "1");
  row(RecomputeOutcome::kZeroProduct, "lone sign", "-", "1", "1", "1");
  row(RecomputeOutcome::kZeroProduct, "all zero", "0", "0", "0", "0");
  // 1e-200 * 1e-200 would be 1e-400, far below the smallest positive double of about 4.9e-324, so
  // the product becomes 0 although no source is.
  row(RecomputeOutcome::kZeroProduct, "three 1e-200 underflow", "1e-200", "1e-200", "1e-200", "1");
  // The order of multiplication decides: the first two factors already underflow to 0, and 1e200
  // cannot bring that back. With the large source first the same kind of values pass.
  row(RecomputeOutcome::kZeroProduct, "tiny tiny large underflow first", "1e-200", "1e-200",
      "1e200", "1");
  row(RecomputeOutcome::kZeroProduct, "source underflows on reading", "1e-400", "1", "1", "1");
  // A zero source wins over one that is too large, in either order. Infinity times 0 is NaN, which
  // does not equal 0, so a bare test on a product with infinities would miss these cases.
  row(RecomputeOutcome::kZeroProduct, "too large then zero", "1e400", "0", "1", "1");
  row(RecomputeOutcome::kZeroProduct, "zero then too large", "0", "1e400", "1", "1");
  row(RecomputeOutcome::kZeroProduct, "zero with d too large", "0", "1", "1", "1e400");
  // Beyond the range of a double: a text too large, or a quotient that overflows.
  row(RecomputeOutcome::kOutOfRange, "a too large", "1e400", "1", "1", "1");
  row(RecomputeOutcome::kOutOfRange, "c too large negative", "1", "1", "-1e400", "1");
  row(RecomputeOutcome::kOutOfRange, "all too large", "1e400", "1e400", "1e400", "1");
  row(RecomputeOutcome::kOutOfRange, "d too large", "1", "2", "3", "1e400");
  row(RecomputeOutcome::kOutOfRange, "d too large negative", "1", "2", "3", "-1e400");
  // -1e300 / 1e-10 would be -1e310, beyond the largest double of about 1.8e308. One such quotient
  // refuses the whole call, though the other two are finite.
  row(RecomputeOutcome::kOutOfRange, "quotient overflows", "1", "1e-10", "1", "1e300");
  // 1e-310 is subnormal but not 0, so the product test lets it through; the overflow comes only
  // with the division, at about 1e310.
  row(RecomputeOutcome::kOutOfRange, "subnormal source quotient overflows", "1", "1", "1e-310",
      "1");
  // The quotient -1e305 is itself a valid double, but rounding multiplies by 10000 and would reach
  // 1e309.
  row(RecomputeOutcome::kOutOfRange, "quotient too large to round", "1", "1", "1", "1e305");
}

void TestRecompute::refused() {
  QFETCH(QByteArray, s0);
  QFETCH(QByteArray, s1);
  QFETCH(QByteArray, s2);
  QFETCH(QByteArray, d);
  QFETCH(RecomputeOutcome, outcome);
  const RecomputeResult r = Run(s0, s1, s2, d);
  QCOMPARE(r.outcome, outcome);
  // A refusal is all or nothing: no target may hold a partial result, even where some quotients
  // could be computed.
  QVERIFY(NoTargets(r));
}

void TestRecompute::messages() {
  const QString zero = Text(kZeroProductMessage);
  // QString counts UTF-16 units, and each character here takes one: 20 + 26 + 12 over the three
  // literals below.
  QCOMPARE(zero.size(), 58);
  QCOMPARE(zero, QStringLiteral(u"値が純粋な０を入力することはできません。"
                                u"この場合対象平面は任意の基準面かあるいは各軸の各々に"
                                u"平行な平面を定義します。"));
  QVERIFY(zero.contains(QChar(0xFF10)));      // full-width digit zero
  QVERIFY(!zero.contains(QLatin1Char('0')));  // and no plain one
  QCOMPARE(zero.count(QChar(0x3002)), 2);     // ideographic full stops
  QVERIFY(zero.endsWith(QChar(0x3002)));

  const QString range = Text(kOutOfRangeMessage);
  // The wording of this message is left open; it must have visible text and differ from the zero
  // message, so the two refusals can be told apart.
  QVERIFY(!range.trimmed().isEmpty());
  QVERIFY(range != zero);
}

QTEST_GUILESS_MAIN(TestRecompute)
#include "test_recompute.moc"
