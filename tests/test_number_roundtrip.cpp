// A million seeded random doubles of every magnitude written as text and read back, once under
// the C locale and once under a locale whose decimal separator is a comma.

#include <QByteArray>
#include <QLocale>
#include <QTest>
#include <array>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

#include "model/number_text.h"
#include "model/round4.h"
#include "tests/exact_compare.h"
#include "tests/number_text_rules.h"

using tarvelo::ReadNumber;
using tarvelo::Round4;
using tarvelo::WriteNumber;
namespace rules = tarvelo::rules;

namespace {

constexpr int kValuesPerLocale = 500'000;

// Doubles of every magnitude, in four kinds drawn in turn.
class RandomDoubles {
 public:
  explicit RandomDoubles(std::uint64_t seed) : random_(seed) {}

  double Next() {
    double x = 0;
    switch (kind_++ % 4) {
      case 0:  // any finite bit pattern: subnormals, huge and tiny values alike
        do {
          x = std::bit_cast<double>(random_());
        } while (!std::isfinite(x));
        break;
      case 1:  // a decimal of 1 to 17 digits at any decimal exponent a double reaches
        x = Decimal(-340, 310);
        break;
      case 2:  // a decimal of the magnitudes the entries hold, which Round4 meets
        x = Decimal(-9, 11);
        break;
      default:  // a few steps away from a boundary of the writing rules or of the double
        x = NearBoundary();
        break;
    }
    return random_() & 1 ? -x : x;
  }

 private:
  int Uniform(int low, int high) {
    return low + static_cast<int>(random_() % static_cast<std::uint64_t>(high - low + 1));
  }

  double Decimal(int lowExponent, int highExponent) {
    const int digits = Uniform(1, 17);
    std::string text;
    for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + Uniform(i == 0 ? 1 : 0, 9));
    text += 'e' + std::to_string(Uniform(lowExponent, highExponent));
    const rules::CLocaleScope c;
    return std::strtod(text.c_str(), nullptr);  // infinities and zeros are worth checking too
  }

  double NearBoundary() {
    static constexpr std::array kBoundaries = {
        1e-4,
        1e15,
        1e11,
        0.5,
        1.0,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        999999999999999.0,
        1.7976931348623e304,  // where x * 10000 leaves the range of a double
    };
    double x = kBoundaries[random_() % kBoundaries.size()];
    const double towards = random_() & 1 ? 0.0 : std::numeric_limits<double>::infinity();
    for (int steps = Uniform(0, 4); steps > 0; --steps) x = std::nextafter(x, towards);
    return x;
  }

  std::mt19937_64 random_;
  unsigned kind_ = 0;
};

// Keeps the C, C++ and Qt locales of the process and puts them back when it goes.
class LocaleGuard {
 public:
  LocaleGuard() : c_(std::setlocale(LC_ALL, nullptr)) {}
  ~LocaleGuard() {
    QLocale::setDefault(qt_);
    std::locale::global(cpp_);
    std::setlocale(LC_ALL, c_.c_str());
  }
  LocaleGuard(const LocaleGuard&) = delete;
  LocaleGuard& operator=(const LocaleGuard&) = delete;

 private:
  std::string c_;
  std::locale cpp_;
  QLocale qt_;
};

}  // namespace

class TestNumberRoundTrip : public QObject {
  Q_OBJECT

 private slots:
  void writeAndReadBack_data();
  void writeAndReadBack();
};

void TestNumberRoundTrip::writeAndReadBack_data() {
  QTest::addColumn<QByteArray>("locale");
  QTest::addColumn<QByteArray>("separator");
  QTest::addColumn<quint64>("seed");

  QTest::newRow("C locale") << QByteArray("C") << QByteArray(".") << quint64{20240611};
  QTest::newRow("comma locale de_DE.UTF-8")
      << QByteArray("de_DE.UTF-8") << QByteArray(",") << quint64{19700101};
}

void TestNumberRoundTrip::writeAndReadBack() {
  QFETCH(QByteArray, locale);
  QFETCH(QByteArray, separator);
  QFETCH(quint64, seed);

  const LocaleGuard guard;
  if (std::setlocale(LC_ALL, locale.constData()) == nullptr) {
    QFAIL(("The locale " + locale + " is missing; scripts/setup.sh --tests generates it.")
              .constData());
  }
  try {
    std::locale::global(std::locale(locale.constData()));
  } catch (const std::runtime_error&) {
    QFAIL(("The C++ library cannot load the locale " + locale).constData());
  }
  QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
  QCOMPARE(QByteArray(std::localeconv()->decimal_point), separator);

  RandomDoubles random(seed);
  int failures = 0;
  QByteArray report;
  const auto fail = [&](const std::string& what) {
    if (++failures <= 10) report += "\n  " + QByteArray::fromStdString(what);
  };
  // Writes `x`, reads it back and checks both; gives the text and the value read.
  const auto check = [&](double x) {
    std::pair<std::string, double> written{WriteNumber(x), 0.0};
    written.second = ReadNumber(written.first);
    const std::string wrong = rules::CheckWritten(x, written.first, written.second);
    if (!wrong.empty()) fail(wrong);
    return written;
  };

  int exponentForms = 0;
  int round4Results = 0;
  for (int i = 0; i < kValuesPerLocale; ++i) {
    const double x = random.Next();
    if (!std::isfinite(x)) continue;
    if (check(x).first.find('E') != std::string::npos) ++exponentForms;

    // A Round4 result below 10^11 is written with at most four decimals and reads back as the
    // very same double.
    const double r = Round4(x);
    if (!(std::fabs(r) < 1e11)) continue;
    const auto [text, back] = check(r);
    if (const std::string wrong = rules::CheckRound4Text(text); !wrong.empty()) fail(wrong);
    if (Bits(back) != Bits(r)) {
      fail("Round4 result " + Describe(r).toStdString() + " written \"" + text +
           "\" does not read back as itself");
    }
    if (r != 0) ++round4Results;
  }
  qInfo("%d values, %d of them in exponent form, and %d Round4 results other than 0",
        kValuesPerLocale, exponentForms, round4Results);
  QVERIFY2(failures == 0, (QByteArray::number(failures) + " failures:" + report).constData());
  // The draw must reach both forms and many rounded values, or it proves little.
  QVERIFY(exponentForms > kValuesPerLocale / 10 && exponentForms < kValuesPerLocale * 9 / 10);
  QVERIFY(round4Results > kValuesPerLocale / 10);
}

QTEST_GUILESS_MAIN(TestNumberRoundTrip)
#include "test_number_roundtrip.moc"
