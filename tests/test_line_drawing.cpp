// The picture's own line drawing against a slow reference in exact integer arithmetic: a few
// hundred seeded random segments, each drawn alone, must set exactly the pixels that the
// drawing rule names, drawn from either end, at several pixel densities.

#include <QObject>
#include <QTest>

#include <cstdint>
#include <random>
#include <set>
#include <utility>

#include "view/pixel_buffer.h"

using namespace tarvelo;

namespace {

using Pixel = std::pair<std::int64_t, std::int64_t>;  // column, row

std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {  // d > 0
  const std::int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

// A device pixel ratio as the exact fraction p / q.
struct Ratio {
  std::int64_t p, q;
  double value() const { return double(p) / double(q); }
};

// End points are multiples of 1/64 twip, so that every coordinate is exactly a float and its
// device pixel floor(k / 64 * ratio / 15) is exact in integers.
std::int64_t EndPixel(std::int64_t k, Ratio ratio) {
  return FloorDiv(k * ratio.p, 64 * 15 * ratio.q);
}

// The pixels of the line between two end pixels, by the rule: along the longer direction one
// pixel per step, in the row (or column) where the straight line through the end pixels
// crosses it, rounded half up. Kept only where they fall inside a width x height buffer.
std::set<Pixel> Reference(Pixel a, Pixel b, std::int64_t width, std::int64_t height) {
  std::set<Pixel> out;
  const auto keep = [&](std::int64_t c, std::int64_t r) {
    if (c >= 0 && c < width && r >= 0 && r < height) out.insert({c, r});
  };
  const std::int64_t dc = b.first - a.first;
  const std::int64_t dr = b.second - a.second;
  if (dc == 0 && dr == 0) {
    keep(a.first, a.second);
    return out;
  }
  const bool across = (dc < 0 ? -dc : dc) >= (dr < 0 ? -dr : dr);
  // Along the main axis u from u1 to u2; the other coordinate v is
  // floor(v1 + (v2 - v1) * (u - u1) / (u2 - u1) + 1/2).
  const std::int64_t u1 = across ? a.first : a.second;
  const std::int64_t u2 = across ? b.first : b.second;
  const std::int64_t v1 = across ? a.second : a.first;
  const std::int64_t v2 = across ? b.second : b.first;
  const std::int64_t d = u2 - u1;
  const std::int64_t step = d > 0 ? 1 : -1;
  for (std::int64_t u = u1;; u += step) {
    std::int64_t n = 2 * (v1 * d + (v2 - v1) * (u - u1)) + d;
    std::int64_t den = 2 * d;
    if (den < 0) {
      n = -n;
      den = -den;
    }
    const std::int64_t v = FloorDiv(n, den);
    if (across) {
      keep(u, v);
    } else {
      keep(v, u);
    }
    if (u == u2) break;
  }
  return out;
}

std::set<Pixel> Drawn(const PixelBuffer& buffer) {
  std::set<Pixel> out;
  for (int y = 0; y < buffer.Height(); ++y) {
    for (int x = 0; x < buffer.Width(); ++x) {
      if (buffer.Pixel(x, y) != buffer.Background()) out.insert({x, y});
    }
  }
  return out;
}

QString Show(const std::set<Pixel>& pixels) {
  QStringList list;
  for (const auto& [c, r] : pixels) list << QString("(%1,%2)").arg(c).arg(r);
  return list.join(' ');
}

}  // namespace

class LineDrawingTest : public QObject {
  Q_OBJECT

 private slots:
  void randomSegmentsFollowTheRule_data();
  void randomSegmentsFollowTheRule();
};

void LineDrawingTest::randomSegmentsFollowTheRule_data() {
  QTest::addColumn<int>("p");
  QTest::addColumn<int>("q");
  QTest::addColumn<int>("sideTwips");
  QTest::addColumn<int>("reachTwips");  // end points from -reach to side + reach
  QTest::newRow("ratio 1") << 1 << 1 << 1500 << 1500;
  QTest::newRow("ratio 1, short segments inside") << 1 << 1 << 600 << 0;
  QTest::newRow("ratio 2") << 2 << 1 << 1500 << 1500;
  QTest::newRow("ratio 1.25") << 5 << 4 << 1500 << 800;
  QTest::newRow("ratio 1.75, far ends") << 7 << 4 << 1000 << 40000;
}

void LineDrawingTest::randomSegmentsFollowTheRule() {
  QFETCH(int, p);
  QFETCH(int, q);
  QFETCH(int, sideTwips);
  QFETCH(int, reachTwips);
  const Ratio ratio{p, q};
  std::mt19937_64 random(20261223u + std::uint64_t(p) * 31u + std::uint64_t(reachTwips));
  std::uniform_int_distribution<std::int64_t> coordinate(-64LL * reachTwips,
                                                         64LL * (sideTwips + reachTwips));
  std::uniform_int_distribution<std::int64_t> nudge(-64 * 40, 64 * 40);
  constexpr Colour kInk = Rgb(1, 2, 3);
  for (int i = 0; i < 120; ++i) {
    std::int64_t k[4];
    for (auto& v : k) v = coordinate(random);
    if (i % 4 == 1) {  // a short one: the second end within a few pixels of the first
      k[2] = k[0] + nudge(random);
      k[3] = k[1] + nudge(random);
    }
    if (i % 17 == 3) {  // equal ends
      k[2] = k[0];
      k[3] = k[1];
    }
    const auto twips = [](std::int64_t v) { return static_cast<float>(double(v) / 64.0); };
    const Pixel a{EndPixel(k[0], ratio), EndPixel(k[1], ratio)};
    const Pixel b{EndPixel(k[2], ratio), EndPixel(k[3], ratio)};
    for (const bool reversed : {false, true}) {
      PixelBuffer buffer(sideTwips, Rgb(0, 0, 0), ratio.value());
      if (reversed) {
        buffer.Line(twips(k[2]), twips(k[3]), twips(k[0]), twips(k[1]), kInk);
      } else {
        buffer.Line(twips(k[0]), twips(k[1]), twips(k[2]), twips(k[3]), kInk);
      }
      const std::set<Pixel> want = Reference(a, b, buffer.Width(), buffer.Height());
      const std::set<Pixel> got = Drawn(buffer);
      if (got != want) {
        QFAIL(qPrintable(QString("segment %1 from (%2, %3) to (%4, %5) twips/64%6:\n got %7\n"
                                 " want %8")
                             .arg(i)
                             .arg(k[0])
                             .arg(k[1])
                             .arg(k[2])
                             .arg(k[3])
                             .arg(reversed ? ", reversed" : "")
                             .arg(Show(got))
                             .arg(Show(want))));
      }
      for (const auto& [c, r] : got) {
        QCOMPARE(buffer.Pixel(int(c), int(r)), kInk);
      }
    }
  }
}

QTEST_APPLESS_MAIN(LineDrawingTest)
#include "test_line_drawing.moc"
