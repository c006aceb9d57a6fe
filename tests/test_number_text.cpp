// Reading numbers from entry texts and writing numbers into them.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTest>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/number_text.h"
#include "model/round4.h"
#include "tests/exact_compare.h"

using tarvelo::ReadNumber;
using tarvelo::Round4;
using tarvelo::WriteNumber;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The view is built from pointer and size, so the whole array is passed on without relying on a
// terminating zero.
double Read(const QByteArray& text) {
  return ReadNumber(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

QByteArray Write(double v) {
  return QByteArray::fromStdString(WriteNumber(v));
}

// Number of significant digits in a written number (the mantissa of an exponent form).
int SignificantDigits(const QByteArray& text) {
  // Cuts off the exponent, if there is one, so that its digits are not counted.
  QByteArray mantissa = text.left(text.indexOf('E') < 0 ? text.size() : text.indexOf('E'));
  // Without sign and point, the zeros at both ends can go: "-0.00120" becomes "000120" and then
  // "12", two digits. The size checks in the loops keep one digit of a text that is all zeros.
  mantissa.replace("-", "").replace(".", "");
  while (mantissa.startsWith('0') && mantissa.size() > 1) mantissa.remove(0, 1);
  while (mantissa.endsWith('0') && mantissa.size() > 1) mantissa.chop(1);
  // Zeros at the end of a whole number are not counted either, so "100" gives 1. The result is the
  // fewest digits that carry the value, which is enough for an upper bound of 15.
  return static_cast<int>(mantissa.size());
}

// Texts and values whose reading and writing must not depend on the locale.
const char* const kLocaleTexts[] = {"1.5",   "1,5",  " -2.25e3", "0.0001", ".5",   "5.",
                                    "1 000", "3,14", "1.2.3",    "-1E-05", "12abc"};
// The list reaches both written forms: 1e15 and 0.00001 take an exponent, the others are plain,
// and 0.0001 is the smallest magnitude still written plainly.
const double kLocaleValues[] = {0.5, -0.3333, 1.0 / 3, 1e15, 0.00001, 1234.5678, -2, 0.0001};

// Results of one pass, in the order of the two tables above, so that two passes can be compared
// with ==. Readings are kept as bit patterns, which also tells 0.0 from -0.0.
struct LocaleResults {
  std::vector<quint64> reads;
  std::vector<std::string> writes;
};

// Runs under whatever locale is set at the moment; the callers change the locale between two calls
// and compare the results.
LocaleResults ReadAndWriteAll() {
  LocaleResults r;
  for (const char* t : kLocaleTexts) r.reads.push_back(Bits(ReadNumber(t)));
  for (double v : kLocaleValues) r.writes.push_back(WriteNumber(v));
  return r;
}

// Keeps the C and C++ locales of the process and puts them back when it goes.
class LocaleGuard {
 public:
  // With a null pointer setlocale only asks for the current name. The name is copied into a string
  // because a later setlocale call may overwrite the storage it points to.
  LocaleGuard() : c_(std::setlocale(LC_ALL, nullptr)), cpp_(std::locale()) {}
  ~LocaleGuard() {
    // The order matters: making a named C++ locale global also sets the C locale, so the C locale
    // has to be put back last.
    std::locale::global(cpp_);
    std::setlocale(LC_ALL, c_.c_str());
  }

 private:
  std::string c_;
  std::locale cpp_;
};

}  // namespace

// Qt Test calls each slot as a test, except that a slot ending in _data first fills the table for
// the slot of the same name, which then runs once per row.
class TestNumberText : public QObject {
  Q_OBJECT

 private slots:
  void read_data();
  void read();
  void writePlain_data();
  void writePlain();
  void writeExponentForm_data();
  void writeExponentForm();
  void largestDoublesReadBackFinite_data();
  void largestDoublesReadBackFinite();
  void round4ResultsReadBackExactly();
  void writtenTextIsStableAtFifteenDigits();
  void commaQLocaleChangesNothing();
  void commaCLocaleChangesNothing();
  void corpus();
};

void TestNumberText::read_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<double>("expected");

  // Texts with no number at their start.
  QTest::newRow("empty") << QByteArray("") << 0.0;
  QTest::newRow("letters abc") << QByteArray("abc") << 0.0;
  QTest::newRow("blanks only") << QByteArray(" \t\n ") << 0.0;
  QTest::newRow("lone plus") << QByteArray("+") << 0.0;
  QTest::newRow("lone minus") << QByteArray("-") << 0.0;
  QTest::newRow("lone point") << QByteArray(".") << 0.0;
  QTest::newRow("sign and point") << QByteArray("-.") << 0.0;
  // A point without a digit on either side is no number, so the exponent behind it has nothing to
  // scale.
  QTest::newRow("point then exponent") << QByteArray(".e5") << 0.0;
  QTest::newRow("exponent alone") << QByteArray("e5") << 0.0;
  QTest::newRow("two signs") << QByteArray("--1") << 0.0;
  QTest::newRow("plus minus") << QByteArray("+-1") << 0.0;
  QTest::newRow("comma first") << QByteArray(",5") << 0.0;

  // Blanks, tabs and line feeds are skipped wherever they stand.
  QTest::newRow("blank inside 1 000") << QByteArray("1 000") << 1000.0;
  QTest::newRow("leading blanks -1.5e2x") << QByteArray("  -1.5e2x") << -150.0;
  QTest::newRow("tab and line feed inside") << QByteArray("\t1\n2") << 12.0;
  // With the blanks skipped this is "-1.5e-2".
  QTest::newRow("blanks between every character") << QByteArray(" - 1 . 5 e - 2 ") << -0.015;
  QTest::newRow("blank between sign and digits") << QByteArray("+ 7") << 7.0;
  QTest::newRow("blank between letter and exponent") << QByteArray("1e 5") << 100000.0;
  QTest::newRow("trailing blanks") << QByteArray("2.5   ") << 2.5;

  // Signs and the point.
  QTest::newRow("plus sign") << QByteArray("+2.5") << 2.5;
  QTest::newRow("minus sign") << QByteArray("-2.5") << -2.5;
  QTest::newRow("minus zero") << QByteArray("-0") << -0.0;
  QTest::newRow("point first .5") << QByteArray(".5") << 0.5;
  QTest::newRow("point last 5.") << QByteArray("5.") << 5.0;
  QTest::newRow("negative point first") << QByteArray("-.25") << -0.25;
  QTest::newRow("leading zeros") << QByteArray("007.50") << 7.5;
  QTest::newRow("zero point zero") << QByteArray("0.0") << 0.0;

  // Exponents.
  QTest::newRow("exponent 1.5e2") << QByteArray("1.5e2") << 150.0;
  QTest::newRow("exponent -2E-3") << QByteArray("-2E-3") << -0.002;
  QTest::newRow("exponent with plus") << QByteArray("1e+2") << 100.0;
  QTest::newRow("exponent after point 5.e1") << QByteArray("5.e1") << 50.0;
  QTest::newRow("exponent after .5") << QByteArray(".5e1") << 5.0;
  QTest::newRow("exponent zero") << QByteArray("3E0") << 3.0;
  // A mantissa of zero stays zero however large the exponent is; it must not turn into infinity or
  // NaN.
  QTest::newRow("exponent of zero") << QByteArray("0e999") << 0.0;
  // The exponent has 401 digits but its value is 1, so its size cannot be judged by counting
  // digits.
  QTest::newRow("exponent with many leading zeros")
      << QByteArray("1e" + QByteArray(400, '0') + "1") << 10.0;
  // The mantissa alone is 10^400, beyond a double, and only the exponent brings it back to 1.
  // Mantissa and exponent have to be combined before the range is judged.
  QTest::newRow("long mantissa with exponent back")
      << QByteArray("1" + QByteArray(400, '0') + "e-400") << 1.0;
  // The opposite case: 0.(400 zeros)1 is 10^-401, which alone would underflow to 0, and times
  // 10^401 it is 1.
  QTest::newRow("long fraction with exponent back")
      << QByteArray("0." + QByteArray(400, '0') + "1e401") << 1.0;

  // An exponent letter without digits behind it reads as the number before it.
  QTest::newRow("letter without digits 1.5e") << QByteArray("1.5e") << 1.5;
  QTest::newRow("letter and sign without digits 2E+") << QByteArray("2E+") << 2.0;
  QTest::newRow("letter and minus then letter 3e-x") << QByteArray("3e-x") << 3.0;
  QTest::newRow("letter then letter 4ex") << QByteArray("4ex") << 4.0;

  // Reading stops at the first character that cannot continue the number.
  QTest::newRow("digits then letters 12abc") << QByteArray("12abc") << 12.0;
  QTest::newRow("comma is no separator 1,5") << QByteArray("1,5") << 1.0;
  QTest::newRow("second point 1.2.3") << QByteArray("1.2.3") << 1.2;
  QTest::newRow("second exponent 1e2e3") << QByteArray("1e2e3") << 100.0;
  QTest::newRow("point in exponent 1e2.5") << QByteArray("1e2.5") << 100.0;
  QTest::newRow("sign after number 5-3") << QByteArray("5-3") << 5.0;

  // The nearest double.
  QTest::newRow("nearest to 0.1") << QByteArray("0.1") << 0.1;
  // 9007199254740993 is 2^53 + 1, exactly halfway between the neighbouring doubles 2^53 and 2^53 +
  // 2. The tie goes to the one with the even significand, 2^53.
  QTest::newRow("halfway rounds to even") << QByteArray("9007199254740993") << 9007199254740992.0;
  QTest::newRow("largest double") << QByteArray("1.7976931348623157e308")
                                  << std::numeric_limits<double>::max();

  // Underflow gives 0 or a subnormal; overflow gives infinity with the sign.
  QTest::newRow("underflow to 0") << QByteArray("1e-400") << 0.0;
  QTest::newRow("negative underflow to -0") << QByteArray("-1e-400") << -0.0;
  QTest::newRow("subnormal 1e-310") << QByteArray("1e-310") << 1e-310;
  QTest::newRow("smallest subnormal")
      << QByteArray("4.9406564584124654e-324") << std::numeric_limits<double>::denorm_min();
  // The expected value is written in hexadecimal: 52 one bits below the point at the lowest
  // exponent, one step below the smallest normal double.
  QTest::newRow("largest subnormal")
      << QByteArray("2.2250738585072009e-308") << 0x0.fffffffffffffp-1022;
  // The digits are a large whole number, yet the result, 10^-323, is subnormal: the double nearest
  // to it is twice the smallest one.
  QTest::newRow("subnormal from large digits 1000e-326") << QByteArray("1000e-326") << 1e-323;
  // Half the smallest subnormal is 2.47032822920623272...e-324. The text stops a little short of
  // that, so 0 is the nearer value.
  QTest::newRow("just below half the smallest subnormal")
      << QByteArray("2.4703282292062327e-324") << 0.0;
  QTest::newRow("too large 1e400") << QByteArray("1e400") << kInf;
  QTest::newRow("too large negative -1e400") << QByteArray("-1e400") << -kInf;
  QTest::newRow("too large 1.8e308") << QByteArray("1.8e308") << kInf;
  QTest::newRow("too large 400 digits") << QByteArray("1" + QByteArray(400, '0')) << kInf;
  // An exponent of 314 alone is out of range, but 10^-6 * 10^314 is 10^308, which a double holds.
  QTest::newRow("small digits large exponent in range") << QByteArray("0.000001e314") << 1e308;
  // The exponent, about 10^20, does not even fit in 64 bits. It must act as a very large one and
  // not wrap round to some small number.
  QTest::newRow("huge exponent") << QByteArray("1e99999999999999999999") << kInf;
  QTest::newRow("huge negative exponent") << QByteArray("-1e-99999999999999999999") << -0.0;
}

void TestNumberText::read() {
  QFETCH(QByteArray, text);
  QFETCH(double, expected);
  COMPARE_EXACT(Read(text), expected);
}

void TestNumberText::writePlain_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<QByteArray>("text");

  QTest::newRow("half") << 0.5 << QByteArray("0.5");
  QTest::newRow("negative four decimals") << -0.3333 << QByteArray("-0.3333");
  QTest::newRow("whole two") << 2.0 << QByteArray("2");
  QTest::newRow("whole minus two") << -2.0 << QByteArray("-2");
  QTest::newRow("whole hundred") << 100.0 << QByteArray("100");
  QTest::newRow("zero") << 0.0 << QByteArray("0");
  // The sign of zero is dropped in writing, so -0.0 does not come back with its sign.
  QTest::newRow("negative zero") << -0.0 << QByteArray("0");
  QTest::newRow("one third") << 1.0 / 3 << QByteArray("0.333333333333333");
  QTest::newRow("two thirds rounds last digit") << 2.0 / 3 << QByteArray("0.666666666666667");
  // Nine digits before the point leave six behind it: 123456789.123456789 becomes
  // 123456789.123457.
  QTest::newRow("fifteen digits rounded") << 123456789.123456789 << QByteArray("123456789.123457");
  // The sum is the double 0.30000000000000004; the noise lies beyond the 15th digit and rounds
  // away.
  QTest::newRow("sum with binary noise") << 0.1 + 0.2 << QByteArray("0.3");
  QTest::newRow("no trailing zeros") << 2.5 << QByteArray("2.5");
  QTest::newRow("drift value") << 3.0003 << QByteArray("3.0003");
  QTest::newRow("smallest plain 0.0001") << 0.0001 << QByteArray("0.0001");
  // The zeros after the point do not count towards the 15 digits, so this text has 18 decimals.
  QTest::newRow("small plain with digits")
      << 0.000123456789012345678 << QByteArray("0.000123456789012346");
  QTest::newRow("large plain 10^14") << 1e14 << QByteArray("100000000000000");
  // The largest whole number of 15 digits; one more, 10^15, is already written with an exponent.
  QTest::newRow("largest plain whole") << 999999999999999.0 << QByteArray("999999999999999");
  QTest::newRow("fifteen digits with fraction")
      << 12345678901234.5 << QByteArray("12345678901234.5");
}

void TestNumberText::writePlain() {
  QFETCH(double, value);
  QFETCH(QByteArray, text);
  QCOMPARE(Write(value), text);
}

// No texts are listed here: the test checks the shape of what is written and that it reads back as
// the value.
void TestNumberText::writeExponentForm_data() {
  QTest::addColumn<double>("value");

  QTest::newRow("10^15") << 1e15;
  QTest::newRow("minus 10^15") << -1e15;
  QTest::newRow("0.00001") << 0.00001;
  QTest::newRow("minus 0.00001") << -0.00001;
  // Just under the limit of the plain form, the counterpart of the 0.0001 row in writePlain_data.
  QTest::newRow("just below 0.0001") << 0.000099999;
  QTest::newRow("10^20") << 1e20;
  QTest::newRow("1.5e-7") << 1.5e-7;
  QTest::newRow("10^300") << 1e300;
  QTest::newRow("10^-300") << 1e-300;
  QTest::newRow("fifteen digits large") << 1.23456789012345e17;
  QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min();
}

void TestNumberText::writeExponentForm() {
  QFETCH(double, value);
  const QByteArray text = Write(value);
  QVERIFY2(text.contains('E'), text.constData());
  QVERIFY2(!text.contains(' '), text.constData());
  // The letter, the exponent's sign and its digits end the text; no other plus sign.
  const QByteArray exponent = text.mid(text.indexOf('E') + 1);
  // The exponent has to carry a sign, plus included, and at least one digit; the size is tested
  // first so that exponent[0] exists.
  QVERIFY2(exponent.size() >= 2 && (exponent[0] == '+' || exponent[0] == '-'), text.constData());
  for (char c : exponent.mid(1)) QVERIFY2(c >= '0' && c <= '9', text.constData());
  QCOMPARE(text.count('+'), exponent[0] == '+' ? 1 : 0);
  // Looks only at the start of the text, because a small positive value such as 1.5e-7 has a minus
  // sign in its exponent.
  QCOMPARE(text.startsWith('-'), value < 0);
  QVERIFY2(SignificantDigits(text) <= 15, text.constData());
  // Every value here has at most 15 significant digits (the smallest subnormal is the double
  // nearest to its 15-digit text), so it comes back exactly.
  COMPARE_EXACT(Read(text), value);
}

void TestNumberText::largestDoublesReadBackFinite_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<QByteArray>("text");

  // Rounded to 15 digits these would be 1.79769313486232E+308, beyond the largest double.
  constexpr double kMax = std::numeric_limits<double>::max();
  // The largest double is 1.7976931348623157e308. Its 15th digit would round up from 1 to 2, and
  // that text would read back as infinity, so the expected text keeps the 1.
  QTest::newRow("largest double") << kMax << QByteArray("1.79769313486231E+308");
  QTest::newRow("largest negative double") << -kMax << QByteArray("-1.79769313486231E+308");
  // Neighbouring doubles are about 2e292 apart here, so three steps down change nothing in the
  // first 15 digits and the same care is needed.
  QTest::newRow("three below the largest")
      << std::nextafter(std::nextafter(std::nextafter(kMax, 0.0), 0.0), 0.0)
      << QByteArray("1.79769313486231E+308");
  // Rounding to 15 digits gives this text anyway.
  QTest::newRow("1.79769313486231e308")
      << 1.79769313486231e308 << QByteArray("1.79769313486231E+308");
  // The 15th digit is 0 and is dropped. Values just below the critical range must not be lowered.
  QTest::newRow("1.7976931348623e308") << 1.7976931348623e308 << QByteArray("1.7976931348623E+308");
}

void TestNumberText::largestDoublesReadBackFinite() {
  QFETCH(double, value);
  QFETCH(QByteArray, text);
  QCOMPARE(Write(value), text);
  const double back = Read(text);
  QVERIFY2(std::isfinite(back), text.constData());
  // Still the same value to 15 significant digits: within one unit of the 15th digit.
  QVERIFY2(std::fabs(back - value) <= 1e-14 * std::fabs(value), Describe(back).constData());
}

// A rounded value below 10^11 has at most 11 digits before the point and 4 behind it. That makes
// 15, and a decimal of up to 15 digits determines its double, so writing and reading must give the
// same value back.
void TestNumberText::round4ResultsReadBackExactly() {
  std::vector<double> values = {
      0.0,    0.0001,           -0.0001,           0.0002,        0.9999, -0.9999,
      1.0001, 99999999999.9999, -99999999999.9999, 12345678.9012, 0.1235, -0.1234};
  std::mt19937_64 random(20240611);
  // Whole numbers of ten-thousandths with 1 to 15 digits, so results from 0.0001 to 10^11.
  for (int i = 0; i < 100000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 15);
    // With 5 digits the limit is 100000 and f goes up to 99999, giving 9.9999 after the division.
    // With 15 digits f stays below 10^15, where a double holds every whole number exactly.
    const auto limit = static_cast<std::uint64_t>(std::pow(10.0, digits));
    const double f = static_cast<double>(random() % limit);
    values.push_back(Round4((random() & 1 ? -f : f) / 10000));
  }
  // Arbitrary doubles of every magnitude below 10^11, rounded.
  for (int i = 0; i < 100000; ++i) {
    // The shift leaves 53 random bits and the divisor is 2^53, so the mantissa is an exact double
    // from 0 to just below 1.
    const double mantissa = static_cast<double>(random() >> 11) / 9007199254740992.0;
    // Exponents run from -20 to 36, and 2^36 is about 6.9 * 10^10, so the values stay below 10^11.
    const int exponent = -20 + static_cast<int>(random() % 57);
    const double x = std::ldexp(mantissa, exponent);
    values.push_back(Round4(random() & 1 ? -x : x));
  }

  int checked = 0;
  for (double r : values) {
    // Written as a negation so that a NaN would be left out as well as values of 10^11 and more.
    if (!(std::fabs(r) < 1e11)) continue;
    const QByteArray text = Write(r);
    const qsizetype point = text.indexOf('.');
    QVERIFY2(!text.contains('E'), text.constData());
    // Without a point indexOf gives -1 and there are no decimals to count. For "-0.3333" the size
    // is 7 and the point at 2, so 7 - 2 - 1 = 4.
    QVERIFY2(point < 0 || text.size() - point - 1 <= 4, text.constData());
    COMPARE_EXACT(Read(text), r);
    ++checked;
  }
  qInfo("%d rounded values written and read back", checked);
}

void TestNumberText::writtenTextIsStableAtFifteenDigits() {
  // A written value read back is the same to 15 significant digits: writing it again gives
  // the same text.
  std::mt19937_64 random(7);
  for (int i = 0; i < 50000; ++i) {
    const double mantissa = 1 + static_cast<double>(random() >> 11) / 9007199254740992.0;
    // Exponents from -990 to 989 keep clear of the subnormals, which have too few bits for 15
    // digits, and of the largest doubles, whose last digit is not simply rounded.
    const int exponent = -990 + static_cast<int>(random() % 1980);
    const double x = (random() & 1 ? -1 : 1) * std::ldexp(mantissa, exponent);
    const QByteArray text = Write(x);
    QVERIFY2(SignificantDigits(text) <= 15, text.constData());
    const double back = Read(text);
    QVERIFY2(std::isfinite(back), text.constData());
    // The value read back need not equal x, since 15 digits do not determine every double; only
    // the text has to stay the same.
    QCOMPARE(Write(back), text);
  }
}

void TestNumberText::commaQLocaleChangesNothing() {
  const QLocale previous;
  const LocaleResults c = ReadAndWriteAll();
  QLocale::setDefault(QLocale(QLocale::German));
  const LocaleResults german = ReadAndWriteAll();
  // The default is put back before the checks, because a failing QVERIFY leaves the function at
  // once and the tests after it would run with the German default.
  QLocale::setDefault(previous);
  QVERIFY(c.reads == german.reads);
  QVERIFY(c.writes == german.writes);
}

void TestNumberText::commaCLocaleChangesNothing() {
  // Restores the locales on every way out, including QSKIP and a failed check.
  const LocaleGuard guard;
  std::setlocale(LC_ALL, "C");
  const LocaleResults c = ReadAndWriteAll();

  // The same locale goes by different names on different systems, so several spellings and
  // countries are tried.
  const char* const names[] = {"de_DE.UTF-8", "de_DE.utf8",  "de_DE",       "fr_FR.UTF-8",
                               "fr_FR.utf8",  "nl_NL.UTF-8", "ru_RU.UTF-8", "es_ES.UTF-8"};
  const char* found = nullptr;
  for (const char* name : names) {
    // A successful setlocale already switches the locale, so localeconv answers for this
    // candidate. A locale that exists but has no comma is passed over.
    if (std::setlocale(LC_ALL, name) != nullptr &&
        std::string(std::localeconv()->decimal_point) == ",") {
      found = name;
      break;
    }
  }
  if (found == nullptr) {
    QSKIP(
        "No locale with a comma as decimal separator is installed (tried de_DE.UTF-8, "
        "fr_FR.UTF-8 and others); generate one, e.g. with locale-gen de_DE.UTF-8");
  }
  qInfo("comma locale: %s", found);
  try {
    // The constructor throws before global is reached, so on failure the C locale set in the loop
    // stays in force.
    std::locale::global(std::locale(found));
  } catch (const std::runtime_error&) {
    // The C locale alone is set then; it is what matters most.
  }
  // Confirms that the comma is still in force after the C++ locale was set; otherwise the
  // comparison below would prove nothing.
  QCOMPARE(std::string(std::localeconv()->decimal_point), std::string(","));

  const LocaleResults comma = ReadAndWriteAll();
  QVERIFY(c.reads == comma.reads);
  QVERIFY(c.writes == comma.writes);
  // Equal results could both be wrong, so a few are also checked against fixed values. The comma
  // must still end the number, even where the locale uses it as the decimal separator.
  COMPARE_EXACT(ReadNumber("1,5"), 1.0);
  COMPARE_EXACT(ReadNumber("2.75"), 2.75);
  QCOMPARE(WriteNumber(0.5), std::string("0.5"));
  QCOMPARE(WriteNumber(-0.3333), std::string("-0.3333"));
}

// Each line of the files holds 16 hexadecimal digits, the bits of the expected double, then one
// blank and the text to read. Every text is read in four variants with a known result.
void TestNumberText::corpus() {
  const QDir dir(QStringLiteral(TARVELO_TESTDATA_DIR "/parse-number-f64"));
  if (!dir.exists()) QFAIL(qPrintable("test data folder missing: " + dir.absolutePath()));
  // Sorted by name, so that the pseudo-random choices below fall on the same lines in each run.
  const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
  if (files.isEmpty()) QFAIL(qPrintable("no *.txt files in " + dir.absolutePath()));

  // Tails that cannot extend a number ("." or digits could, on a number without a point).
  const QByteArray junk[] = {"x", ",5", "e", "E+", "-1", " #", "e-", "E", "+", "\tz", ",", "e+x"};
  const char blanks[] = {' ', '\t', '\n'};
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. Factor and increment
    // are both odd, so the lowest bit merely alternates; the shift below discards the eight lowest
    // bits.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };

  int checked = 0;
  int failed = 0;
  QByteArray report;
  // Compares bit patterns, so that a zero with the wrong sign counts as an error. All errors are
  // counted, but only the first 20 are described.
  auto check = [&](const QString& where, const QByteArray& text, quint64 expected) {
    const double got = Read(text);
    if (Bits(got) == expected) return;
    if (++failed <= 20) {
      report += "\n  " + where.toUtf8() + ": \"" + text + "\" gave " + Describe(got) +
                ", expected bits " + QByteArray::number(expected, 16).rightJustified(16, '0');
    }
  };

  for (const QString& name : files) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) QFAIL(qPrintable("cannot read " + file.fileName()));
    int lineNumber = 0;
    while (!file.atEnd()) {
      const QByteArray line = file.readLine().trimmed();
      ++lineNumber;
      if (line.isEmpty()) continue;
      const QString where = name + ':' + QString::number(lineNumber);
      bool ok = false;
      const quint64 bits = line.left(16).toULongLong(&ok, 16);
      // 18 characters are the least a line can have: 16 digits, the blank and one character of
      // text. The size is tested before line[16] is read.
      if (!ok || line.size() < 18 || line[16] != ' ') {
        QFAIL(qPrintable("malformed line " + where));
      }
      const QByteArray text = line.mid(17);
      const double value = std::bit_cast<double>(bits);
      if (std::isnan(value) || value == -kInf) continue;  // no such lines are expected

      check(where, text, bits);

      QByteArray spaced = text;
      for (int k = 0; k < 3; ++k) {
        // The position may be 0 or the current size, so blanks also land before and after the
        // number. The size is taken anew each time because the text grows.
        spaced.insert(static_cast<qsizetype>(next() % (spaced.size() + 1)), blanks[next() % 3]);
      }
      check(where + " with blanks", spaced, bits);

      check(where + " with a tail", text + junk[next() % std::size(junk)], bits);

      // Negation also flips the sign of zero and infinity, so "0" must give -0.0 here. The texts
      // must carry no sign of their own, since two signs read as 0.
      check(where + " negated", '-' + text, Bits(-value));
      ++checked;
    }
  }
  qInfo("%d cases of %lld files checked, each plain, with blanks, with a tail and negated", checked,
        static_cast<long long>(files.size()));
  // Judged once at the end, so that one run reports the wrong readings of all files together.
  QVERIFY2(failed == 0, (QByteArray::number(failed) + " readings wrong:" + report).constData());
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "test_number_text.moc"
