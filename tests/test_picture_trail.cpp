// The picture keeps its trail through any change of pixel density: afterwards it holds exactly
// the pixels that drawing the same lines afresh at the new density gives, however often the
// density changed and whatever was drawn in between; and what it keeps for that stays small.

#include <QObject>
#include <QStringList>
#include <QTest>

#include <cstdint>
#include <random>
#include <vector>

#include "view/line_trail.h"
#include "view/pixel_buffer.h"

using namespace tarvelo;

namespace {

constexpr int kSide = 7000;

struct Drawn {
  float x1, y1, x2, y2;
  Colour colour;
};

// Seeded lines as the scene draws them (whole twips inside the drawing area), with repeats:
// the same ends again in another colour, from the other end, and the axes over and over.
std::vector<Drawn> Trail(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> x(0, kSide);
  std::uniform_int_distribution<int> y(0, kSide - 1);
  std::uniform_int_distribution<int> what(0, 9);
  const Colour colours[] = {Rgb(255, 255, 0), Rgb(10, 200, 30), Rgb(254, 255, 255), Rgb(0, 0, 255)};
  std::vector<Drawn> lines;
  for (int i = 0; i < count; ++i) {
    const Colour colour = colours[random() % 4];
    const int kind = what(random);
    if (kind == 0 && !lines.empty()) {  // an earlier line again, in the other direction
      const Drawn& old = lines[random() % lines.size()];
      lines.push_back({old.x2, old.y2, old.x1, old.y1, colour});
    } else if (kind == 1) {
      lines.push_back({211, 4697, 6788, 2302, kWhite});
      lines.push_back({3499, 6999, 3500, 0, kWhite});
    } else {
      lines.push_back(
          {float(x(random)), float(y(random)), float(x(random)), float(y(random)), colour});
    }
  }
  return lines;
}

void DrawAll(PixelBuffer& buffer, const std::vector<Drawn>& lines, std::size_t from,
             std::size_t to) {
  for (std::size_t i = from; i < to && i < lines.size(); ++i) {
    const Drawn& l = lines[i];
    buffer.Line(l.x1, l.y1, l.x2, l.y2, l.colour);
  }
}

// Where the two pictures differ, as text; empty when they hold the same pixels.
QString Difference(const PixelBuffer& got, const PixelBuffer& fresh) {
  if (got.Width() != fresh.Width() || got.Height() != fresh.Height()) {
    return QStringLiteral("size %1 x %2, fresh %3 x %4")
        .arg(got.Width())
        .arg(got.Height())
        .arg(fresh.Width())
        .arg(fresh.Height());
  }
  int differ = 0;
  QString first;
  for (int y = 0; y < got.Height(); ++y) {
    for (int x = 0; x < got.Width(); ++x) {
      if (got.Pixel(x, y) == fresh.Pixel(x, y)) continue;
      if (differ++ == 0) {
        first = QStringLiteral("first at %1, %2: %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(got.Pixel(x, y), 6, 16, QChar('0'))
                    .arg(fresh.Pixel(x, y), 6, 16, QChar('0'));
      }
    }
  }
  return differ == 0 ? QString() : QStringLiteral("%1 pixels differ, %2").arg(differ).arg(first);
}

int Lit(const PixelBuffer& buffer) {
  int lit = 0;
  for (int y = 0; y < buffer.Height(); ++y) {
    for (int x = 0; x < buffer.Width(); ++x) lit += buffer.Pixel(x, y) != buffer.Background();
  }
  return lit;
}

}  // namespace

class PictureTrailTest : public QObject {
  Q_OBJECT

 private slots:
  void newDensityIsAFreshDrawing_data();
  void newDensityIsAFreshDrawing();
  void clearingForgetsTheTrail();
  void theSameLinesAgainKeepNothingMore();
  void theTrailIsBounded();
};

// Each row: the ratio the picture starts at, then the ratios it moves to; lines are drawn
// before the first move and again between moves where the row says so.
void PictureTrailTest::newDensityIsAFreshDrawing_data() {
  QTest::addColumn<QString>("ratios");
  QTest::addColumn<bool>("drawBetween");
  QTest::newRow("zoom to 110 % and back") << "1 1.1 1" << false;
  QTest::newRow("five round trips") << "1 1.1 1 1.1 1 1.1 1 1.1 1 1.1 1" << false;
  QTest::newRow("down and up") << "2 1 2" << false;
  QTest::newRow("to a finer screen") << "1 2" << false;
  QTest::newRow("to a coarser screen") << "2 1.5" << false;
  QTest::newRow("a rotation's scales") << "2.625 1.4 2.625 0.9" << false;
  QTest::newRow("drawing between the changes") << "1 1.25 3 1" << true;
  QTest::newRow("beyond the largest ratio") << "1 20 1" << false;
  QTest::newRow("a ratio that is no number") << "1.5 nan 1.5" << false;
}

void PictureTrailTest::newDensityIsAFreshDrawing() {
  QFETCH(QString, ratios);
  QFETCH(bool, drawBetween);
  const QStringList steps = ratios.split(' ');
  const std::vector<Drawn> lines = Trail(20261224, 600);
  const std::size_t part = drawBetween ? lines.size() / std::size_t(steps.size()) : lines.size();

  PixelBuffer picture(kSide, kDarkGrey, steps[0].toDouble());
  DrawAll(picture, lines, 0, part);
  std::size_t drawn = part;
  for (int i = 1; i < steps.size(); ++i) {
    picture.SetDevicePixelRatio(steps[i].toDouble());
    if (drawBetween) {
      DrawAll(picture, lines, drawn, drawn + part);
      drawn += part;
    }
  }
  PixelBuffer fresh(kSide, kDarkGrey, picture.DevicePixelRatio());
  DrawAll(fresh, lines, 0, drawn);
  QVERIFY(Lit(fresh) > 1000);
  const QString difference = Difference(picture, fresh);
  QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void PictureTrailTest::clearingForgetsTheTrail() {
  const std::vector<Drawn> lines = Trail(7, 100);
  PixelBuffer picture(kSide, kDarkGrey, 1);
  DrawAll(picture, lines, 0, 50);
  picture.Clear();
  DrawAll(picture, lines, 50, 100);
  picture.SetDevicePixelRatio(2);
  PixelBuffer fresh(kSide, kDarkGrey, 2);
  DrawAll(fresh, lines, 50, 100);
  const QString difference = Difference(picture, fresh);
  QVERIFY2(difference.isEmpty(), qPrintable(difference));

  picture.Clear();
  picture.SetDevicePixelRatio(1);
  QCOMPARE(Lit(picture), 0);
}

// A slider moved back and forth draws the same few triangles again and again: the trail keeps
// each line once, in its latest colour.
void PictureTrailTest::theSameLinesAgainKeepNothingMore() {
  PixelBuffer picture(kSide, kDarkGrey, 1);
  const std::vector<Drawn> lines = Trail(3, 40);
  DrawAll(picture, lines, 0, lines.size());
  const std::size_t kept = picture.Trail().Size();
  const std::size_t bytes = picture.Trail().Bytes();
  for (int round = 0; round < 2000; ++round) {
    for (const Drawn& l : lines) {
      if (round % 2) {
        picture.Line(l.x2, l.y2, l.x1, l.y1, l.colour ^ 0x010101u);
      } else {
        picture.Line(l.x1, l.y1, l.x2, l.y2, l.colour);
      }
    }
  }
  QCOMPARE(picture.Trail().Size(), kept);
  QVERIFY2(picture.Trail().Bytes() <= 2 * bytes + 4096,
           qPrintable(QString::number(picture.Trail().Bytes())));
}

// Past its bound the trail forgets its earliest lines, so it never takes more than it says.
void PictureTrailTest::theTrailIsBounded() {
  LineTrail trail;
  const std::size_t count = LineTrail::kMaxLines + LineTrail::kMaxLines / 2;
  for (std::size_t i = 0; i < count; ++i) {
    const auto a = float(i % 7001);
    const auto b = float(i / 7001);
    trail.Add(a, b, b, a + 1, Colour(i & 0xFFFFFF));
    QVERIFY(trail.Size() <= LineTrail::kMaxLines);
  }
  QVERIFY(trail.Size() >= LineTrail::kMaxLines * 3 / 4);
  QVERIFY2(trail.Bytes() <= LineTrail::kMaxBytes, qPrintable(QString::number(trail.Bytes())));
  // The latest lines are the ones kept, in their order.
  std::size_t last = 0;
  bool ordered = true;
  trail.ForEach([&](const LineTrail::Line& line) {
    ordered = ordered && line.colour >= last;
    last = line.colour;
  });
  QVERIFY(ordered);
  QCOMPARE(last, (count - 1) & 0xFFFFFF);
}

QTEST_APPLESS_MAIN(PictureTrailTest)
#include "test_picture_trail.moc"
