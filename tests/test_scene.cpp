// The scene (axes and cross-point triangle), the line colour and the picture they are drawn
// into.

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "view/pixel_buffer.h"
#include "view/projection.h"
#include "view/scene.h"
#include "view/scene_description.h"
#include "view/twips.h"

using tarvelo::Colour;
using tarvelo::CrossPoints;
using tarvelo::DrawScene;
using tarvelo::LineSurface;
using tarvelo::PixelBuffer;
using tarvelo::PixelRect;
using tarvelo::Projection;
using tarvelo::Rgb;

namespace {

// Stands for a cross point with no finite position. Such a corner can't lie inside the drawing
// area, so the rows that use it expect its edges to be missing.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kSide = tarvelo::kDrawingAreaSide;
constexpr int kLogicalSide = 467;  // 7001 twips (x may reach 7000) in 15-twip pixels

// One recorded or expected segment, in twips. The defaulted comparison is exact in all five
// members, with no tolerance, so an end point that is off by one twip fails a test.
struct Line {
  float x1, y1, x2, y2;
  Colour colour;
  friend bool operator==(const Line&, const Line&) = default;
};

// Qt Test finds this by argument lookup, so it must stay in the same namespace as Line. The result
// must come from qstrdup, because Qt Test frees it with delete[] after printing a failed
// comparison.
char* toString(const Line& l) {
  // The colour is printed as its decimal value, in which yellow reads 65535 as in the rows of
  // colours_data.
  return qstrdup(QByteArray("(" + QByteArray::number(l.x1) + ", " + QByteArray::number(l.y1) +
                            ")-(" + QByteArray::number(l.x2) + ", " + QByteArray::number(l.y2) +
                            ") colour " + QByteArray::number(l.colour))
                     .constData());
}

// Keeps every line handed to it, in order, and counts the clearings.
class RecordingSurface : public LineSurface {
 public:
  // Keeps the floats just as they arrive, without clipping or rounding, so a test sees what the
  // drawing code decided and not what a picture made of it.
  void Line(float x1, float y1, float x2, float y2, Colour colour) override {
    lines.append({x1, y1, x2, y2, colour});
  }
  void Clear() override { ++clears; }

  // The leading :: is needed because inside this class the plain name Line means the method above
  // and hides the struct.
  QList<::Line> lines;
  int clears = 0;
};

// The three axes, the same at every scale and in every line colour.
QList<Line> Axes() {
  // The order matters, as the recorded list is compared item by item. At scale 1 the ends are
  // where the cross points -1 and 1 land: alpha's axis runs from (211, 4697) to (6788, 2302),
  // beta's is the second and gamma's the third. The last one leans by one twip, 3499 against 3500,
  // and the comparison expects just that.
  return {{211, 4697, 6788, 2302, tarvelo::kWhite},
          {211, 2302, 6788, 4697, tarvelo::kWhite},
          {3499, 6999, 3500, 0, tarvelo::kWhite}};
}

constexpr Colour kLineColour = Rgb(10, 200, 30);  // unequal channels, to catch swapped ones

// Device pixels that differ from the background.
std::vector<QPoint> ChangedPixels(const PixelBuffer& buffer) {
  // Reads the whole picture row by row, so the result is in reading order. A line in the
  // background's own colour would not show up here, which is why the tests draw in other colours.
  std::vector<QPoint> changed;
  for (int y = 0; y < buffer.Height(); ++y) {
    for (int x = 0; x < buffer.Width(); ++x) {
      if (buffer.Pixel(x, y) != buffer.Background()) changed.push_back({x, y});
    }
  }
  return changed;
}

// Rounds up, so that a device pixel covered in part still belongs to the picture: 467 * 1.25 =
// 583.75 gives 584, and 467 * 1.5 = 700.5 gives 701.
int DeviceSide(qreal dpr) {
  return static_cast<int>(std::ceil(kLogicalSide * dpr));
}

}  // namespace

// Lets the segments, and lists of them, travel through a test table's columns as variants. It
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Line)

class TestScene : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs the private slots in the order they are declared here. A slot whose name ends in
  // _data is not a test itself: it fills the rows with which the slot of the same name without the
  // ending is then run.
  void scene_data();
  void scene();
  void redrawAddsWithoutClearing();
  void line2DDrawsOnlyInside_data();
  void line2DDrawsOnlyInside();
  void colours_data();
  void colours();

  void twipsToPixels_data();
  void twipsToPixels();
  void bufferStartsAsBackground_data();
  void bufferStartsAsBackground();
  void bufferDrawsLineOnePixelWide_data();
  void bufferDrawsLineOnePixelWide();
  void bufferClearRestoresBackground();
  void bufferKeepsLinesOnNewPixelRatio_data();
  void bufferKeepsLinesOnNewPixelRatio();
  void bufferDirtyAreaIsTheLine_data();
  void bufferDirtyAreaIsTheLine();
  void bufferDirtyRectsPerLine();
  void bufferDirtyTilesFollowRedraws_data();
  void bufferDirtyTilesFollowRedraws();
  void sceneOnBuffer();
  void describeScene_data();
  void describeScene();
  void describeColour_data();
  void describeColour();
};

// The triangle column holds just the edges that should reach the surface, in drawing order: alpha
// to beta (edge 4), beta to gamma (5), gamma to alpha (6). The axes count as edges 1 to 3 and are
// added by scene(), so they are left out here.
void TestScene::scene_data() {
  QTest::addColumn<double>("alpha");
  QTest::addColumn<double>("beta");
  QTest::addColumn<double>("gamma");
  QTest::addColumn<double>("scale");
  QTest::addColumn<QList<Line>>("triangle");

  // Must be the colour that scene() hands to DrawScene, or the rows with a triangle would all
  // fail.
  const Colour c = tarvelo::kYellow;
  // The corners fall on the negative ends of the axes, and each edge starts where the one before
  // it ended.
  QTest::newRow("start-up plane -1 -1 -1")
      << -1.0 << -1.0 << -1.0 << 1.0
      << QList<Line>{
             {211, 4697, 211, 2302, c}, {211, 2302, 3499, 6999, c}, {3499, 6999, 211, 4697, c}};
  QTest::newRow("cross points 1 1 1")
      << 1.0 << 1.0 << 1.0 << 1.0
      << QList<Line>{
             {6788, 2302, 6788, 4697, c}, {6788, 4697, 3500, 0, c}, {3500, 0, 6788, 2302, c}};
  // The scale divides the cross points: 4 / 5 = 0.8, -2 / 5 = -0.4 and 3 / 5 = 0.6 of an axis
  // half. For gamma that is 0.6 * 3500 = 2100 twips above the centre, so its corner has y = 3500 -
  // 2100 = 1400.
  QTest::newRow("cross points 4 -2 3 at scale 5")
      << 4.0 << -2.0 << 3.0 << 5.0
      << QList<Line>{
             {6131, 2542, 2184, 3021, c}, {2184, 3021, 3500, 1400, c}, {3500, 1400, 6131, 2542, c}};
  // An edge with an outside corner is left out whole, not clipped at the border. Alpha's corner
  // belongs to edges 4 and 6, so beta to gamma is what remains.
  QTest::newRow("alpha 1.1 drops edges 4 and 6")
      << 1.1 << 1.0 << 1.0 << 1.0 << QList<Line>{{6788, 4697, 3500, 0, c}};
  // 1e300 is a finite double but far beyond the range of a float, the type in which a surface
  // takes its coordinates.
  QTest::newRow("beta huge drops edges 4 and 5")
      << 1.0 << 1e300 << 1.0 << 1.0 << QList<Line>{{3500, 0, 6788, 2302, c}};
  // Gamma at 1 already stands on the border, y = 0. A further 0.0001 of 3500 twips is about a
  // third of a twip, and that is enough to drop the edges; the corner must not be rounded back
  // inside.
  QTest::newRow("gamma 1.0001 drops edges 5 and 6")
      << 1.0 << 1.0 << 1.0001 << 1.0 << QList<Line>{{6788, 2302, 6788, 4697, c}};
  // Zero is an ordinary position, the centre at (3500, 3500), and costs no edge.
  QTest::newRow("alpha 0 puts its corner at the centre")
      << 0.0 << 1.0 << 1.0 << 1.0
      << QList<Line>{
             {3500, 3500, 6788, 4697, c}, {6788, 4697, 3500, 0, c}, {3500, 0, 3500, 3500, c}};
  // Edges without length are still handed to the surface, so three equal points give three
  // segments and not an empty list.
  QTest::newRow("all zero collapses to the centre")
      << 0.0 << 0.0 << 0.0 << 1.0
      << QList<Line>{
             {3500, 3500, 3500, 3500, c}, {3500, 3500, 3500, 3500, c}, {3500, 3500, 3500, 3500, c}};
  // Dividing by a negative scale mirrors the triangle through the centre: -1 / -1 = 1. The sign of
  // the scale is kept and not an error.
  QTest::newRow("negative scale turns -1 -1 -1 into 1 1 1")
      << -1.0 << -1.0 << -1.0 << -1.0
      << QList<Line>{
             {6788, 2302, 6788, 4697, c}, {6788, 4697, 3500, 0, c}, {3500, 0, 6788, 2302, c}};
  QTest::newRow("negative scale turns 1 1 1 into -1 -1 -1")
      << 1.0 << 1.0 << 1.0 << -1.0
      << QList<Line>{
             {211, 4697, 211, 2302, c}, {211, 2302, 3499, 6999, c}, {3499, 6999, 211, 4697, c}};
  // An empty list still means three recorded lines, since the axes do not depend on the cross
  // points.
  QTest::newRow("huge 1e300 draws no triangle") << 1e300 << 1e300 << 1e300 << 1.0 << QList<Line>{};
  // Dividing 1e308 by 0.01 overflows a double, so this reaches infinity from finite input.
  QTest::newRow("huge at a small scale") << 1e308 << -1e308 << 1e308 << 0.01 << QList<Line>{};
  QTest::newRow("infinity draws no triangle") << kInf << kInf << kInf << 1.0 << QList<Line>{};
  QTest::newRow("minus infinity draws no triangle")
      << -kInf << -kInf << -kInf << 1.0 << QList<Line>{};
  // An infinite corner must not spoil its neighbours: beta and gamma are still placed and the edge
  // between them is drawn.
  QTest::newRow("infinite alpha drops edges 4 and 6")
      << kInf << 1.0 << 1.0 << 1.0 << QList<Line>{{6788, 4697, 3500, 0, c}};
}

// Draws one scene onto a recording surface and compares the whole list, so order, end points,
// colours and the absence of extra lines are checked at once.
void TestScene::scene() {
  QFETCH(double, alpha);
  QFETCH(double, beta);
  QFETCH(double, gamma);
  QFETCH(double, scale);
  QFETCH(QList<Line>, triangle);
  RecordingSurface surface;
  DrawScene(surface, Projection::Standard(), CrossPoints{alpha, beta, gamma}, scale,
            tarvelo::kYellow);
  QCOMPARE(surface.lines, Axes() + triangle);
  // DrawScene leaves the surface as it finds it; clearing is up to its caller, and that is how a
  // trail of triangles can build up.
  QCOMPARE(surface.clears, 0);
}

void TestScene::redrawAddsWithoutClearing() {
  // Each redraw adds its six segments; the triangle takes the colour of its own redraw.
  RecordingSurface surface;
  const Projection view = Projection::Standard();
  DrawScene(surface, view, CrossPoints{-1, -1, -1}, 1, tarvelo::kYellow);
  // One step of red away from white, so the triangle's colour can't be mistaken for the white of
  // the axes.
  DrawScene(surface, view, CrossPoints{-1, -1, -1}, 1, Rgb(254, 255, 255));
  // The cross points -1 lie inside the area, so no edge is dropped and both redraws give 3 + 3
  // segments.
  QCOMPARE(surface.lines.size(), 12);
  QCOMPARE(surface.clears, 0);
  // Items 0 to 5 belong to the first redraw and 6 to 11 to the second, the axes leading in both.
  // The axes start again at item 6 and the triangles fill 3 to 5 and 9 to 11.
  QCOMPARE(surface.lines.mid(6, 3), Axes());
  for (int i = 3; i < 6; ++i) QCOMPARE(surface.lines[i].colour, tarvelo::kYellow);
  for (int i = 9; i < 12; ++i) QCOMPARE(surface.lines[i].colour, Rgb(254, 255, 255));
}

// The two directions have different limits, and the rows sit right at them: x may reach 7000, but
// y ends at 6999.
void TestScene::line2DDrawsOnlyInside_data() {
  QTest::addColumn<double>("x1");
  QTest::addColumn<double>("y1");
  QTest::addColumn<double>("x2");
  QTest::addColumn<double>("y2");
  QTest::addColumn<bool>("drawn");

  // Both far limits at once, the largest x and the largest y that still count as inside.
  QTest::newRow("corner to corner") << 0.0 << 0.0 << 7000.0 << 6999.0 << true;
  QTest::newRow("equal end points") << 3500.0 << 3500.0 << 3500.0 << 3500.0 << true;
  QTest::newRow("end beyond the right") << 10.0 << 10.0 << 7001.0 << 10.0 << false;
  // 7000 would be allowed as an x; as a y it is one twip too far. It is the start point that is
  // outside here, so both ends have to be tested.
  QTest::newRow("start beyond the bottom") << 10.0 << 7000.0 << 10.0 << 10.0 << false;
  QTest::newRow("start left of the area") << -1.0 << 10.0 << 10.0 << 10.0 << false;
}

// Calls Line2D directly, without a projection, to test the rule that a segment is drawn as a whole
// or not at all.
void TestScene::line2DDrawsOnlyInside() {
  QFETCH(double, x1);
  QFETCH(double, y1);
  QFETCH(double, x2);
  QFETCH(double, y2);
  QFETCH(bool, drawn);
  RecordingSurface surface;
  // The side of the area is an argument, so the limits in the rows hold for kSide and not for
  // other sides.
  tarvelo::Line2D(surface, tarvelo::Segment2{{x1, y1}, {x2, y2}}, kSide, kLineColour);
  if (!drawn) {
    QVERIFY(surface.lines.isEmpty());
    return;
  }
  QCOMPARE(surface.lines.size(), 1);
  // The rows hold doubles while a surface takes floats. Whole numbers of this size are exact in a
  // float, so the cast loses nothing.
  QCOMPARE(surface.lines[0], (Line{static_cast<float>(x1), static_cast<float>(y1),
                                   static_cast<float>(x2), static_cast<float>(y2), kLineColour}));
}

// Red is the lowest byte: value = red + 256 * green + 65536 * blue. For the channels 1, 2, 3 that
// is 1 + 512 + 196608 = 197121.
void TestScene::colours_data() {
  QTest::addColumn<int>("red");
  QTest::addColumn<int>("green");
  QTest::addColumn<int>("blue");
  QTest::addColumn<uint>("value");

  QTest::newRow("yellow") << 255 << 255 << 0 << 65535u;
  QTest::newRow("white") << 255 << 255 << 255 << 16777215u;
  QTest::newRow("black") << 0 << 0 << 0 << 0u;
  QTest::newRow("red bar moved to 254") << 254 << 255 << 255 << 16777214u;
  QTest::newRow("blue only") << 0 << 0 << 255 << 16711680u;
  QTest::newRow("green only") << 0 << 255 << 0 << 65280u;
  QTest::newRow("channels 1 2 3") << 1 << 2 << 3 << 197121u;
  // Reads the same with red and blue swapped, so this row can't show a wrong channel order; the
  // rows with unequal channels do that.
  QTest::newRow("dark grey background") << 64 << 64 << 64 << 0x404040u;
}

// Packs the three channels, compares the packed value, and takes the channels out again, so that
// packing and unpacking can't be wrong in the same way without being noticed.
void TestScene::colours() {
  QFETCH(int, red);
  QFETCH(int, green);
  QFETCH(int, blue);
  QFETCH(uint, value);
  const Colour c = Rgb(red, green, blue);
  QCOMPARE(c, Colour{value});
  QCOMPARE(tarvelo::Red(c), red);
  QCOMPARE(tarvelo::Green(c), green);
  QCOMPARE(tarvelo::Blue(c), blue);
}

// Conversion goes to the nearest pixel of 15 twips: 7 / 15 is below a half and gives 0, 8 / 15 is
// above it and gives 1, and 7000 / 15 = 466.67 gives 467.
void TestScene::twipsToPixels_data() {
  QTest::addColumn<int>("twips");
  QTest::addColumn<int>("pixels");

  QTest::newRow("zero") << 0 << 0;
  QTest::newRow("7 rounds down") << 7 << 0;
  QTest::newRow("8 rounds up") << 8 << 1;
  QTest::newRow("one pixel") << 15 << 1;
  QTest::newRow("drawing area side") << 7000 << 467;
}

void TestScene::twipsToPixels() {
  QFETCH(int, twips);
  QFETCH(int, pixels);
  QCOMPARE(tarvelo::TwipsToPixels(twips), pixels);
}

// 1.25 and 1.5 are here because they make the device side a fraction, which the buffer has to
// round up.
void TestScene::bufferStartsAsBackground_data() {
  QTest::addColumn<qreal>("dpr");
  QTest::newRow("ratio 1") << qreal(1);
  QTest::newRow("ratio 1.25") << qreal(1.25);
  QTest::newRow("ratio 1.5") << qreal(1.5);
  QTest::newRow("ratio 2") << qreal(2);
}

// A new buffer has its full size and its background at once, with no Clear() needed first.
void TestScene::bufferStartsAsBackground() {
  QFETCH(qreal, dpr);
  PixelBuffer buffer(kSide, tarvelo::kDarkGrey, dpr);
  QCOMPARE(buffer.Background(), tarvelo::kDarkGrey);
  QCOMPARE(buffer.Width(), DeviceSide(dpr));
  QCOMPARE(buffer.Height(), DeviceSide(dpr));
  QCOMPARE(buffer.DevicePixelRatio(), dpr);
  // The logical size stays 467 at all these ratios; the device size alone grows with them.
  QCOMPARE(buffer.LogicalWidth(), kLogicalSide);
  QCOMPARE(buffer.LogicalHeight(), kLogicalSide);
  QCOMPARE(buffer.Pixel(0, 0), Rgb(64, 64, 64));
  QVERIFY(ChangedPixels(buffer).empty());
  // Filling in the background at construction does not count as a change, so a new buffer has
  // nothing to report.
  QVERIFY(buffer.TakeDirty().Empty());
}

void TestScene::bufferDrawsLineOnePixelWide_data() {
  QTest::addColumn<qreal>("dpr");
  QTest::addColumn<bool>("vertical");

  // At 1.5 the line's pixel, 100 * 1.5 = 150, tells a line one device pixel wide from one that was
  // scaled up with the picture.
  for (qreal dpr : {qreal(1), qreal(1.5), qreal(2)}) {
    const QByteArray ratio = " at ratio " + QByteArray::number(dpr);
    QTest::newRow("horizontal" + ratio) << dpr << false;
    QTest::newRow("vertical" + ratio) << dpr << true;
  }
}

void TestScene::bufferDrawsLineOnePixelWide() {
  // A line from 1500 to 3000 twips is from logical pixel 100 to 200.
  QFETCH(qreal, dpr);
  QFETCH(bool, vertical);
  PixelBuffer buffer(kSide, tarvelo::kDarkGrey, dpr);
  if (vertical) {
    buffer.Line(1500, 1500, 1500, 3000, kLineColour);
  } else {
    buffer.Line(1500, 1500, 3000, 1500, kLineColour);
  }
  const int across = qRound(100 * dpr);  // the one device row or column of the line
  const int start = qRound(100 * dpr);
  const int end = qRound(200 * dpr);
  // Swaps the coordinates for the vertical case, so the loop below serves both directions: along
  // runs with the line, off runs across it.
  auto at = [&](int along, int off) {
    return vertical ? buffer.Pixel(off, along) : buffer.Pixel(along, off);
  };
  // Leaves out both end pixels, whose exact place depends on rounding, and demands that there is
  // no gap between them.
  for (int along = start + 1; along < end; ++along) {
    QCOMPARE(at(along, across), kLineColour);
  }
  // The other half of the check: no pixel beside the line may have changed. At the ends one pixel
  // more is allowed.
  for (const QPoint& p : ChangedPixels(buffer)) {
    const int a = vertical ? p.y() : p.x();
    const int o = vertical ? p.x() : p.y();
    QVERIFY2(o == across && a >= start - 1 && a <= end + 1,
             qPrintable(QStringLiteral("pixel %1, %2 changed").arg(p.x()).arg(p.y())));
    // A changed pixel must have the full line colour. Smoothed edges, which mix the line with the
    // background, would fail here.
    QCOMPARE(buffer.Pixel(p.x(), p.y()), kLineColour);
  }
}

void TestScene::bufferClearRestoresBackground() {
  PixelBuffer buffer(kSide, tarvelo::kDarkGrey, 2);
  // Runs between the extreme corners of the area, so that clearing is tested up to the last row
  // and column.
  buffer.Line(0, 0, 7000, 6999, kLineColour);
  buffer.Line(211, 4697, 6788, 2302, tarvelo::kWhite);
  QVERIFY(!ChangedPixels(buffer).empty());
  // Taking the dirty area also empties it. Without this call the last check could not tell the
  // lines' dirt from that of the clearing.
  buffer.TakeDirty();
  buffer.Clear();
  QVERIFY(ChangedPixels(buffer).empty());
  QCOMPARE(buffer.Width(), DeviceSide(2));
  // Clearing marks the whole picture and not just the pixels that the two lines had covered.
  QCOMPARE(buffer.TakeDirty(), (PixelRect{0, 0, DeviceSide(2), DeviceSide(2)}));
}

// The positions are chosen by the device pixel they hit. At ratio 2, 1500 twips is pixel 200 and
// 1508 is pixel 201 (100.53 * 2 = 201.07). Halving a picture by keeping its even columns would
// lose the second, which is why the odd rows are here.
void TestScene::bufferKeepsLinesOnNewPixelRatio_data() {
  QTest::addColumn<qreal>("from");
  QTest::addColumn<qreal>("to");
  QTest::addColumn<int>("twips");  // where the two lines cross the picture

  QTest::newRow("1 to 2") << qreal(1) << qreal(2) << 1500;
  QTest::newRow("2 to 1 even device pixel") << qreal(2) << qreal(1) << 1500;
  QTest::newRow("2 to 1 odd device pixel") << qreal(2) << qreal(1) << 1508;
  QTest::newRow("1.5 to 1") << qreal(1.5) << qreal(1) << 1512;
  QTest::newRow("1 to 1.5") << qreal(1) << qreal(1.5) << 1508;
  QTest::newRow("2 to 1.5 odd device pixel") << qreal(2) << qreal(1.5) << 1508;
  QTest::newRow("1.5 to 2") << qreal(1.5) << qreal(2) << 1512;
  QTest::newRow("1.25 to 1") << qreal(1.25) << qreal(1) << 1512;
  QTest::newRow("3 to 1.25") << qreal(3) << qreal(1.25) << 1505;
}

// Draws one vertical and one horizontal line at the old ratio, changes the ratio, and then looks
// for both in the resized picture and for stray pixels elsewhere.
void TestScene::bufferKeepsLinesOnNewPixelRatio() {
  QFETCH(qreal, from);
  QFETCH(qreal, to);
  QFETCH(int, twips);
  PixelBuffer buffer(kSide, tarvelo::kDarkGrey, from);
  const auto t = static_cast<float>(twips);
  buffer.Line(t, 1500, t, 3000, kLineColour);      // vertical, at x = twips
  buffer.Line(4500, t, 6000, t, tarvelo::kWhite);  // horizontal, at y = twips

  // Drops the dirt of the two lines, so that what is taken later comes from the change of ratio.
  buffer.TakeDirty();
  buffer.SetDevicePixelRatio(to);
  QCOMPARE(buffer.Width(), DeviceSide(to));
  QCOMPARE(buffer.Height(), DeviceSide(to));
  QCOMPARE(buffer.DevicePixelRatio(), to);
  // No pixel of the old size can be reused, so the picture is dirty over its whole new size.
  QCOMPARE(buffer.TakeDirty(), (PixelRect{0, 0, DeviceSide(to), DeviceSide(to)}));

  // Each line still shows, within a device pixel of where it belongs.
  const int line = static_cast<int>(std::floor(twips / 15.0 * to));
  const int middleOfVertical = qRound(150 * to);    // 2250 twips
  const int middleOfHorizontal = qRound(350 * to);  // 5250 twips
  bool vertical = false;
  bool horizontal = false;
  // Looks at three neighbouring pixels across the middle of each line, since rounding at the new
  // ratio may move a line by one.
  for (int d = line - 1; d <= line + 1; ++d) {
    vertical = vertical || buffer.Pixel(d, middleOfVertical) == kLineColour;
    horizontal = horizontal || buffer.Pixel(middleOfHorizontal, d) == tarvelo::kWhite;
  }
  QVERIFY2(vertical, "the vertical line was lost");
  QVERIFY2(horizontal, "the horizontal line was lost");

  // And nothing shows where no line was.
  const int lineEnd = qRound(200 * to);
  // The slack is one logical pixel in device pixels, rounded up, plus one: 2 at ratio 1, and 3 at
  // ratios 1.5 and 2.
  const int near = static_cast<int>(std::ceil(to)) + 1;
  for (const QPoint& p : ChangedPixels(buffer)) {
    const bool onVertical = std::abs(p.x() - line) <= near && p.y() >= qRound(100 * to) - near &&
                            p.y() <= lineEnd + near;
    // The horizontal line runs from 4500 to 6000 twips, which is logical pixel 300 to 400.
    const bool onHorizontal = std::abs(p.y() - line) <= near && p.x() >= qRound(300 * to) - near &&
                              p.x() <= qRound(400 * to) + near;
    QVERIFY2(onVertical || onHorizontal,
             qPrintable(QStringLiteral("pixel %1, %2 changed").arg(p.x()).arg(p.y())));
  }
}

// Covers flat, upright, sloping and reversed lines as well as a single point.
void TestScene::bufferDirtyAreaIsTheLine_data() {
  QTest::addColumn<qreal>("dpr");
  QTest::addColumn<QPointF>("from");
  QTest::addColumn<QPointF>("to");

  for (qreal dpr : {qreal(1), qreal(1.5), qreal(2)}) {
    const QByteArray ratio = " at ratio " + QByteArray::number(dpr);
    QTest::newRow("horizontal" + ratio) << dpr << QPointF(1500, 1500) << QPointF(3000, 1500);
    // 6788 / 15 = 452.53, so the line does not fall on a whole logical pixel.
    QTest::newRow("vertical between pixels" + ratio)
        << dpr << QPointF(6788, 2302) << QPointF(6788, 4697);
    QTest::newRow("x axis" + ratio) << dpr << QPointF(211, 4697) << QPointF(6788, 2302);
    // Runs from larger to smaller coordinates in both directions, so an area built without sorting
    // the end points would come out negative or empty.
    QTest::newRow("upwards to the left" + ratio)
        << dpr << QPointF(3500, 3500) << QPointF(211, 2302);
    QTest::newRow("corner to corner" + ratio) << dpr << QPointF(0, 0) << QPointF(7000, 6999);
    QTest::newRow("single point" + ratio) << dpr << QPointF(3500, 3500) << QPointF(3500, 3500);
  }
}

void TestScene::bufferDirtyAreaIsTheLine() {
  QFETCH(qreal, dpr);
  QFETCH(QPointF, from);
  QFETCH(QPointF, to);
  PixelBuffer buffer(kSide, tarvelo::kDarkGrey, dpr);
  buffer.Line(static_cast<float>(from.x()), static_cast<float>(from.y()),
              static_cast<float>(to.x()), static_cast<float>(to.y()), kLineColour);
  const std::vector<PixelRect> rects = buffer.TakeDirtyRects();

  // Every device pixel the line changed is solid and lies in a dirty rectangle, and every tile
  // of the rectangles holds one of them: on an empty picture each pixel of a line changes.
  constexpr int t = PixelBuffer::kTileSide;
  // Tiles a side, rounded up so that a cut tile at the edge counts. With 32-pixel tiles, 467
  // pixels need 15, and the last one holds 467 - 448 = 19. The picture is square, so the same
  // number serves for rows.
  const int across = (buffer.Width() + t - 1) / t;
  std::vector<char> lineTiles(static_cast<std::size_t>(across * across), 0);
  for (const QPoint& p : ChangedPixels(buffer)) {
    QCOMPARE(buffer.Pixel(p.x(), p.y()), kLineColour);
    QVERIFY2(std::any_of(rects.begin(), rects.end(),
                         [&](const PixelRect& r) {
                           return p.x() >= r.x && p.x() < r.x + r.width && p.y() >= r.y &&
                                  p.y() < r.y + r.height;
                         }),
             qPrintable(QStringLiteral("pixel %1, %2 is not dirty").arg(p.x()).arg(p.y())));
    lineTiles[static_cast<std::size_t>(p.y() / t * across + p.x() / t)] = 1;
  }
  long covered = 0;
  for (const PixelRect& r : rects) {
    // Whole tiles, cut only by the picture's edge, inside it, in reading order.
    QVERIFY(r.x % t == 0 && r.y % t == 0 && r.width > 0 && r.height > 0);
    // A width that is no multiple of the tile side is allowed just where the rectangle ends at the
    // right border; the next check says the same for the bottom.
    QVERIFY(r.x + r.width == buffer.Width() || r.width % t == 0);
    QVERIFY(r.y + r.height == buffer.Height() || r.height % t == 0);
    QVERIFY(r.x + r.width <= buffer.Width() && r.y + r.height <= buffer.Height());
    for (int y = r.y; y < r.y + r.height; y += t) {
      for (int x = r.x; x < r.x + r.width; x += t) {
        // Walks the rectangle tile by tile. A bounding box around a sloping line would fail here,
        // because most of its tiles hold no pixel of the line.
        QVERIFY2(lineTiles[static_cast<std::size_t>(y / t * across + x / t)],
                 qPrintable(QStringLiteral("tile at %1, %2 holds no line").arg(x).arg(y)));
      }
    }
    // A tile that lay in two rectangles would be added twice, which the comparison with the plain
    // tile area below would reveal.
    covered += long{r.width} * r.height;
  }
  // Compares neighbours by top edge and then by left edge. Two rectangles with the same corner are
  // refused as well.
  for (std::size_t i = 1; i < rects.size(); ++i) {
    QVERIFY(rects[i - 1].y < rects[i].y ||
            (rects[i - 1].y == rects[i].y && rects[i - 1].x < rects[i].x));
  }
  long tiles = 0;  // the area of the tiles the line changed, the edge's cut ones less
  for (int ty = 0; ty < across; ++ty) {
    for (int tx = 0; tx < across; ++tx) {
      if (!lineTiles[static_cast<std::size_t>(ty * across + tx)]) continue;
      tiles += long{std::min(t, buffer.Width() - tx * t)} * std::min(t, buffer.Height() - ty * t);
    }
  }
  // Together with the checks above, equal areas mean that the rectangles cover the changed tiles
  // exactly, without overlap or gap.
  QCOMPARE(covered, tiles);

  // Both ways of taking the dirt share one state: after TakeDirtyRects(), TakeDirty() has nothing
  // left either.
  QVERIFY(buffer.TakeDirty().Empty());
  // Drawn again over itself in its own colour, it changes nothing and leaves nothing dirty.
  buffer.Line(static_cast<float>(from.x()), static_cast<float>(from.y()),
              static_cast<float>(to.x()), static_cast<float>(to.y()), kLineColour);
  QVERIFY(buffer.TakeDirtyRects().empty());
}

// The dirty tiles join into rectangles: a run of tiles in a row is one, and grows down over
// the same run in the rows below; a clearing covers everything.
void TestScene::bufferDirtyRectsPerLine() {
  PixelBuffer buffer(kSide, tarvelo::kDarkGrey, 1);  // 467 device pixels a side
  buffer.Line(0, 0, 1500, 0, kLineColour);           // pixels 0..100 of row 0: tiles 0..3
  buffer.Line(6000, 6000, 6000, 6990, kLineColour);  // column 400, rows 400..466: tile 12
  // Column 400 lies in tile 12, which starts at 12 * 32 = 384. Rows 400 to 466 touch tiles 12 to
  // 14, and the last is cut by the border, so the height is 467 - 384 = 83 and not 96.
  QCOMPARE(buffer.TakeDirtyRects(),
           (std::vector<PixelRect>{{0, 0, 128, 32}, {384, 384, 32, 467 - 384}}));
  QVERIFY(buffer.TakeDirtyRects().empty());

  // Two runs in a row, one of them again a row below, the other wider there.
  buffer.Line(0, 15 * 40, 15 * 63, 15 * 40, kLineColour);            // row 40, tiles 0..1
  buffer.Line(15 * 200, 15 * 40, 15 * 230, 15 * 40, kLineColour);    // row 40, tiles 6..7
  buffer.Line(15 * 10, 15 * 70, 15 * 50, 15 * 70, kLineColour);      // row 70, tiles 0..1
  buffer.Line(15 * 180, 15 * 70, 15 * 240, 15 * 70, kLineColour);    // row 70, tiles 5..7
  buffer.Line(15 * 466, 15 * 466, 15 * 466, 15 * 466, kLineColour);  // the corner pixel
  // Row 40 is in tile row 1 and row 70 in tile row 2. The run 0..1 is the same in both and becomes
  // one square of 64. The runs 6..7 and 5..7 differ, so they stay two rectangles although they
  // touch. The corner pixel gives the cut tile of 19 by 19.
  QCOMPARE(buffer.TakeDirtyRects(),
           (std::vector<PixelRect>{
               {0, 32, 64, 64}, {192, 32, 64, 32}, {160, 64, 96, 32}, {448, 448, 19, 19}}));

  buffer.Line(0, 0, 15, 0, tarvelo::kWhite);
  buffer.Clear();
  buffer.Line(0, 0, 15, 0, kLineColour);
  const int side = buffer.Width();
  // The lines before and after the clearing add no rectangle of their own, since the whole picture
  // already contains them.
  QCOMPARE(buffer.TakeDirtyRects(), (std::vector<PixelRect>{{0, 0, side, side}}));
}

// 2.625 gives a side of 1226 device pixels (1225.875 rounded up), which no power-of-two tile
// divides evenly.
void TestScene::bufferDirtyTilesFollowRedraws_data() {
  QTest::addColumn<qreal>("dpr");
  for (qreal dpr : {qreal(1), qreal(1.25), qreal(2), qreal(2.625), qreal(3)})
    QTest::newRow(QByteArray("at ratio " + QByteArray::number(dpr)).constData()) << dpr;
}

// Redraw after redraw into a growing trail (the axes, then a triangle, as the scene draws):
// the dirty rectangles hold every pixel that the redraw changed, against a copy of the pixels
// from before it, and cover no more than twice the tiles those pixels lie in.
void TestScene::bufferDirtyTilesFollowRedraws() {
  QFETCH(qreal, dpr);
  PixelBuffer buffer(kSide, tarvelo::kDarkGrey, dpr);
  // A fixed seed, so that a failing run can be repeated with the same triangles.
  std::mt19937 random(20270103);
  // x may be kSide itself while y stops one below it, the same limits that Line2D has. The
  // triangles therefore stay inside the area.
  std::uniform_int_distribution<int> x(0, kSide);
  std::uniform_int_distribution<int> y(0, kSide - 1);
  const Colour colours[] = {tarvelo::Rgb(255, 0, 0), tarvelo::Rgb(0, 255, 0),
                            tarvelo::Rgb(0, 0, 255), kLineColour};
  constexpr int t = PixelBuffer::kTileSide;
  const int across = (buffer.Width() + t - 1) / t;
  // Copies the live pixels, because the buffer goes on changing. It relies on the rows following
  // each other without padding, width * height values in all.
  const auto pixels = [&] {
    return std::vector<std::uint32_t>(
        buffer.Data(), buffer.Data() + std::size_t(buffer.Width()) * std::size_t(buffer.Height()));
  };
  long copied = 0, least = 0;
  for (int redraw = 0; redraw < 60; ++redraw) {
    const std::vector<std::uint32_t> before = pixels();
    // After the first redraw the axes change just those pixels that a triangle had painted over
    // since.
    for (const Line& l : Axes()) buffer.Line(l.x1, l.y1, l.x2, l.y2, l.colour);
    const Colour colour = colours[redraw % 4];
    const float px[3] = {float(x(random)), float(x(random)), float(x(random))};
    const float py[3] = {float(y(random)), float(y(random)), float(y(random))};
    // The modulo closes the triangle: corner 0 to 1, 1 to 2, and 2 back to 0.
    for (int i = 0; i < 3; ++i) buffer.Line(px[i], py[i], px[(i + 1) % 3], py[(i + 1) % 3], colour);
    const std::vector<std::uint32_t> after = pixels();
    const std::vector<PixelRect> rects = buffer.TakeDirtyRects();
    std::vector<char> changedTiles(static_cast<std::size_t>(across * across), 0);
    for (int row = 0; row < buffer.Height(); ++row) {
      for (int column = 0; column < buffer.Width(); ++column) {
        const std::size_t i = std::size_t(row) * std::size_t(buffer.Width()) + std::size_t(column);
        // Compares the state before and after the whole redraw. A pixel of an axis that turns
        // white and is then painted in its former colour again counts as unchanged here, though it
        // may well be dirty. That is one reason why the limit below leaves room.
        if (before[i] == after[i]) continue;
        changedTiles[static_cast<std::size_t>(row / t * across + column / t)] = 1;
        QVERIFY2(std::any_of(rects.begin(), rects.end(),
                             [&](const PixelRect& r) {
                               return column >= r.x && column < r.x + r.width && row >= r.y &&
                                      row < r.y + r.height;
                             }),
                 qPrintable(QStringLiteral("redraw %1: pixel %2, %3 changed but is not dirty")
                                .arg(redraw)
                                .arg(column)
                                .arg(row)));
      }
    }
    // Both sums run over all 60 redraws, so the limit holds for the total; a single redraw may
    // exceed it.
    for (const PixelRect& r : rects) copied += long{r.width} * r.height;
    for (int ty = 0; ty < across; ++ty) {
      for (int tx = 0; tx < across; ++tx) {
        if (!changedTiles[static_cast<std::size_t>(ty * across + tx)]) continue;
        // Tiles at the right and bottom border count with the part that lies in the picture, as
        // the dirty rectangles do.
        least += long{std::min(t, buffer.Width() - tx * t)} * std::min(t, buffer.Height() - ty * t);
      }
    }
  }
  QVERIFY2(
      copied <= 2 * least,
      qPrintable(QStringLiteral("dirty %1 pixels, the changed tiles %2").arg(copied).arg(least)));
  // And the redraws changed something to look at.
  QVERIFY(least > 0);
}

void TestScene::sceneOnBuffer() {
  // Cross points 1, 1, 1 in yellow: edge 4 is the vertical x = 6788 from y = 2302 to 4697.
  PixelBuffer buffer(kSide, tarvelo::kDarkGrey, 1);
  DrawScene(buffer, Projection::Standard(), CrossPoints{1, 1, 1}, 1, tarvelo::kYellow);
  // Row 233, which is inside edge 4, as that edge covers about rows 153 to 313.
  const int y = 3500 / 15;
  // 6788 / 15 = 452.53, so either neighbouring column is accepted.
  QVERIFY(buffer.Pixel(452, y) == tarvelo::kYellow || buffer.Pixel(453, y) == tarvelo::kYellow);
  // The z axis, white, near x = 3500 above the centre.
  const int zy = 1000 / 15;
  // Row 66 is far enough from the centre that the other two axes can't have painted this spot, and
  // the triangle is well to the right of it.
  QVERIFY(buffer.Pixel(232, zy) == tarvelo::kWhite || buffer.Pixel(233, zy) == tarvelo::kWhite ||
          buffer.Pixel(234, zy) == tarvelo::kWhite);
  // Far from every line the background shows.
  QCOMPARE(buffer.Pixel(40, 40), tarvelo::kDarkGrey);
}

// The words for a screen reader come from what the redraw really drew.
void TestScene::describeScene_data() {
  QTest::addColumn<double>("alpha");
  QTest::addColumn<double>("beta");
  QTest::addColumn<double>("gamma");
  QTest::addColumn<double>("scale");
  QTest::addColumn<int>("triangles");
  QTest::addColumn<QString>("text");
  // The part that all the sentences share; the rows add the values, the edges and the count.
  const QString start = QStringLiteral("Axes, and the triangle of the cross points ");
  // The count comes last in the row and is plain input. It has nothing to do with the one scene
  // that the test draws.
  QTest::newRow("all three edges")
      << 4.0 << -2.0 << 3.0 << 5.0 << 7
      << start +
             "alpha 4, beta -2, gamma 3 at scale 5, all three edges drawn; "
             "7 triangles since the last clear.";
  // A count of 1 takes the singular, "1 triangle", and the dropped edges are named in drawing
  // order.
  QTest::newRow("alpha outside")
      << 1.1 << 1.0 << 1.0 << 1.0 << 1
      << start +
             "alpha 1.1, beta 1, gamma 1 at scale 1, edge beta to gamma drawn, edges alpha "
             "to beta and gamma to alpha dropped: a corner lies outside the drawing area; "
             "1 triangle since the last clear.";
  QTest::newRow("beta outside")
      << 1.0 << 1e300 << 1.0 << 1.0 << 2
      << start +
             "alpha 1, beta 1E+300, gamma 1 at scale 1, edge gamma to alpha drawn, edges "
             "alpha to beta and beta to gamma dropped: a corner lies outside the drawing "
             "area; 2 triangles since the last clear.";
  QTest::newRow("gamma outside")
      << 1.0 << 1.0 << 1.0001 << 1.0 << 3
      << start +
             "alpha 1, beta 1, gamma 1.0001 at scale 1, edge alpha to beta drawn, edges "
             "beta to gamma and gamma to alpha dropped: a corner lies outside the drawing "
             "area; 3 triangles since the last clear.";
  // At scale 0.5 the cross points double to -4, 6 and -8, so no corner is left inside and the
  // sentence takes a form of its own.
  QTest::newRow("every corner outside")
      << -2.0 << 3.0 << -4.0 << 0.5 << 12
      << start +
             "alpha -2, beta 3, gamma -4 at scale 0.5, no edge drawn: every edge has a "
             "corner outside the drawing area; 12 triangles since the last clear.";
}

// DrawScene returns a record of what it drew, and that record is what DescribeScene puts into
// words. Drawing first keeps the sentence and the picture from drifting apart.
void TestScene::describeScene() {
  QFETCH(double, alpha);
  QFETCH(double, beta);
  QFETCH(double, gamma);
  QFETCH(double, scale);
  QFETCH(int, triangles);
  QFETCH(QString, text);
  RecordingSurface surface;
  const tarvelo::SceneDrawn drawn = DrawScene(
      surface, Projection::Standard(), CrossPoints{alpha, beta, gamma}, scale, tarvelo::kYellow);
  QCOMPARE(QString::fromStdString(tarvelo::DescribeScene(drawn, triangles)), text);
}

void TestScene::describeColour_data() {
  QTest::addColumn<int>("red");
  QTest::addColumn<int>("green");
  QTest::addColumn<int>("blue");
  QTest::addColumn<QString>("text");
  QTest::newRow("yellow") << 255 << 255 << 0 << "yellow (255, 255, 0)";
  QTest::newRow("white") << 255 << 255 << 255 << "white (255, 255, 255)";
  QTest::newRow("black") << 0 << 0 << 0 << "black (0, 0, 0)";
  QTest::newRow("magenta") << 255 << 0 << 255 << "magenta (255, 0, 255)";
  QTest::newRow("blue") << 0 << 0 << 255 << "blue (0, 0, 255)";
  // A colour without a name is given by its channels alone. It is one step from white, so names go
  // by exact match and not by nearness.
  QTest::newRow("no name") << 254 << 255 << 255 << "(254, 255, 255)";
}

void TestScene::describeColour() {
  QFETCH(int, red);
  QFETCH(int, green);
  QFETCH(int, blue);
  QFETCH(QString, text);
  QCOMPARE(QString::fromStdString(tarvelo::DescribeColour(Rgb(red, green, blue))), text);
}

// Makes a main() that starts an application object and runs the slots. The moc output must be
// included below it, because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestScene)
#include "test_scene.moc"
