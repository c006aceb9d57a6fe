#pragma once

// Bit-for-bit comparison of doubles for tests: the worked values of the program are exact
// double results, so no tolerance applies, and 0 differs from -0.

#include <QByteArray>
#include <QTest>
#include <bit>

inline quint64 Bits(double v) {
  return std::bit_cast<quint64>(v);
}

inline QByteArray Describe(double v) {
  return QByteArray::number(v, 'g', 17) + " (bits " +
         QByteArray::number(Bits(v), 16).rightJustified(16, '0') + ")";
}

#define COMPARE_EXACT(actual, expected)                                                         \
  do {                                                                                          \
    const double actualValue = (actual);                                                        \
    const double expectedValue = (expected);                                                    \
    QVERIFY2(Bits(actualValue) == Bits(expectedValue),                                          \
             (#actual " is " + Describe(actualValue) + ", expected " + Describe(expectedValue)) \
                 .constData());                                                                 \
  } while (false)
