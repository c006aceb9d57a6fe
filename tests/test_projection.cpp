// The oblique projection onto the 7000-twip square and its bound test.

#include <QByteArray>
#include <QTest>
#include <bit>
#include <cmath>
#include <limits>

#include "tests/exact_compare.h"
#include "view/projection.h"

using tarvelo::InsideDrawingArea;
using tarvelo::Point2;
using tarvelo::Point3;
using tarvelo::Proj3D;
using tarvelo::Projection;
using tarvelo::Segment2;

namespace {

// Infinities and NaN are legal coordinates here: the data rows feed them in to show that the bound
// test answers false for them.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kGB = 7000;

// A segment from a point to itself: passes the bound test exactly when the point does.
bool Inside(Point2 p) {
  // With both ends at p, neither end can hide the other's result, so the answer depends on p
  // alone.
  return InsideDrawingArea(Segment2{p, p}, kGB);
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data first fills the table for
// the slot of the same name without the suffix. The column names there must match the QFETCH
// names, in type as well. The projected points and the bound test are checked apart, then together
// on points too far away to draw.
class TestProjection : public QObject {
  Q_OBJECT

 private slots:
  void standardView();
  void project_data();
  void project();
  void boundTest_data();
  void boundTest();
  void farPointsFailBoundTest_data();
  void farPointsFailBoundTest();
};

void TestProjection::standardView() {
  const Projection view = Projection::Standard();
  COMPARE_EXACT(view.xTheta, 0.3490657777777778);
  COMPARE_EXACT(view.yTheta, -0.3490657777777778);
  COMPARE_EXACT(view.zTheta, 1.570796);
  QCOMPARE(view.GB, kGB);
}

void TestProjection::project_data() {
  QTest::addColumn<double>("x");
  QTest::addColumn<double>("y");
  QTest::addColumn<double>("z");
  QTest::addColumn<double>("scale");
  QTest::addColumn<double>("px");
  QTest::addColumn<double>("py");
  QTest::addColumn<bool>("inside");

  // The double parameters turn whole-number arguments such as 0 or 3500 into doubles, which the
  // double columns require.
  auto row = [](const char* tag, double x, double y, double z, double scale, double px, double py,
                bool inside) { QTest::newRow(tag) << x << y << z << scale << px << py << inside; };
  row("origin at the centre", 0, 0, 0, 1, 3500, 3500, true);
  // The offset from the centre is about 3288.92, and results are floored: 3500 - 3288.92 gives
  // 211, while x 1 gives 6788. The pair therefore adds up to 6999, not 7000.
  row("x -1", -1, 0, 0, 1, 211, 4697, true);
  row("x 1", 1, 0, 0, 1, 6788, 2302, true);
  row("y -1", 0, -1, 0, 1, 211, 2302, true);
  row("y 1", 0, 1, 0, 1, 6788, 4697, true);
  // The z angle 1.570796 is just short of half pi, so its cosine is slightly above zero. That
  // pulls x just below 3500, and flooring makes it 3499.
  row("z -1 lands at y 6999", 0, 0, -1, 1, 3499, 6999, true);
  row("z 1", 0, 0, 1, 1, 3500, 0, true);
  row("x 1.0644 at x 7000 is inside", 1.0644, 0, 0, 1, 7000, 2225, true);
  row("x 1.0645 at x 7001 is outside", 1.0645, 0, 0, 1, 7001, 2225, false);
  row("x -1.0641 at x 0", -1.0641, 0, 0, 1, 0, 4773, true);
  // The unrounded x is about -0.07. Cutting off the fraction would give 0 and wrongly count as
  // inside; flooring gives -1.
  row("x -1.0642 floors to -1", -1.0642, 0, 0, 1, -1, 4773, false);
  row("y 1.0644 at x 7000", 0, 1.0644, 0, 1, 7000, 4774, true);
  row("y -1.0642 floors to -1", 0, -1.0642, 0, 1, -1, 2226, false);
  row("z 1.0001 floors to y -1", 0, 0, 1.0001, 1, 3500, -1, false);
  row("z -1.0001 at y 7000 is outside", 0, 0, -1.0001, 1, 3499, 7000, false);
  // The coordinate is divided by the scale: 4 / 5 = 0.8, and 3500 + 0.8 * 3288.92 floors to 6131.
  row("x 4 at scale 5", 4, 0, 0, 5, 6131, 2542, true);
  row("y -2 at scale 5", 0, -2, 0, 5, 2184, 3021, true);
  row("z 3 at scale 5", 0, 0, 3, 5, 3500, 1400, true);
  row("x 1 at scale -1 lands as x -1", 1, 0, 0, -1, 211, 4697, true);
  row("z 1 at scale -1 lands as z -1", 0, 0, 1, -1, 3499, 6999, true);
}

void TestProjection::project() {
  QFETCH(double, x);
  QFETCH(double, y);
  QFETCH(double, z);
  QFETCH(double, scale);
  QFETCH(double, px);
  QFETCH(double, py);
  QFETCH(bool, inside);
  const Point2 p = Proj3D(Projection::Standard(), Point3{x, y, z}, scale);
  COMPARE_EXACT(p.x, px);
  COMPARE_EXACT(p.y, py);
  QCOMPARE(Inside(p), inside);
}

void TestProjection::boundTest_data() {
  QTest::addColumn<double>("fromX");
  QTest::addColumn<double>("fromY");
  QTest::addColumn<double>("toX");
  QTest::addColumn<double>("toY");
  QTest::addColumn<bool>("inside");

  auto row = [](const char* tag, double x1, double y1, double x2, double y2, bool inside) {
    QTest::newRow(tag) << x1 << y1 << x2 << y2 << inside;
  };
  // The limits are uneven: x may reach 7000 but y only 6999. The next rows break one limit at one
  // end at a time, so a check missing for either end shows up.
  row("corners 0 0 to 7000 6999", 0, 0, 7000, 6999, true);
  row("corners reversed", 7000, 6999, 0, 0, true);
  row("from x -1", -1, 10, 10, 10, false);
  row("to x -1", 10, 10, -1, 10, false);
  row("from x 7001", 7001, 10, 10, 10, false);
  row("to x 7001", 10, 10, 7001, 10, false);
  row("from y -1", 10, -1, 10, 10, false);
  row("to y -1", 10, 10, 10, -1, false);
  row("from y 7000", 10, 7000, 10, 10, false);
  row("to y 7000", 10, 10, 10, 7000, false);
  row("far outside both", -5000, 9000, 12000, -3, false);
  // Every ordered comparison with NaN is false, so a test that only looked for values beyond the
  // limits would let it through.
  row("from x NaN", kNaN, 10, 10, 10, false);
  row("to y NaN", 10, 10, 10, kNaN, false);
  row("from x infinite", kInf, 10, 10, 10, false);
  row("to x minus infinite", 10, 10, -kInf, 10, false);
  row("from y minus infinite", 10, -kInf, 10, 10, false);
  row("to y infinite", 10, 10, 10, kInf, false);
}

void TestProjection::boundTest() {
  QFETCH(double, fromX);
  QFETCH(double, fromY);
  QFETCH(double, toX);
  QFETCH(double, toY);
  QFETCH(bool, inside);
  QCOMPARE(InsideDrawingArea(Segment2{{fromX, fromY}, {toX, toY}}, kGB), inside);
}

void TestProjection::farPointsFailBoundTest_data() {
  QTest::addColumn<double>("x");
  QTest::addColumn<double>("y");
  QTest::addColumn<double>("z");
  QTest::addColumn<double>("scale");

  // The zeros are written 0.0 because values streamed straight into a row must have the column's
  // exact type.
  QTest::newRow("x infinite") << kInf << 0.0 << 0.0 << 1.0;
  QTest::newRow("x minus infinite") << -kInf << 0.0 << 0.0 << 1.0;
  QTest::newRow("y infinite") << 0.0 << kInf << 0.0 << 1.0;
  QTest::newRow("z minus infinite") << 0.0 << 0.0 << -kInf << 1.0;
  QTest::newRow("x NaN") << kNaN << 0.0 << 0.0 << 1.0;
  QTest::newRow("z NaN") << 0.0 << 0.0 << kNaN << 1.0;
  QTest::newRow("huge 1e300") << 1e300 << 0.0 << 0.0 << 1.0;
  // 1e308 / 0.01 exceeds the largest double and becomes infinite, although the input itself is
  // finite.
  QTest::newRow("overflows on division by a small scale") << 1e308 << 0.0 << 0.0 << 0.01;
  // These inputs pull the projected x in opposite directions, and adding opposite infinities gives
  // NaN.
  QTest::newRow("opposite infinities") << kInf << -kInf << 0.0 << 1.0;
}

void TestProjection::farPointsFailBoundTest() {
  QFETCH(double, x);
  QFETCH(double, y);
  QFETCH(double, z);
  QFETCH(double, scale);
  const Point2 far = Proj3D(Projection::Standard(), Point3{x, y, z}, scale);
  // The centre is inside, so only the far end can make the segment fail; trying it in both
  // positions covers both ends.
  const Point2 centre{3500, 3500};
  QVERIFY(!InsideDrawingArea(Segment2{far, centre}, kGB));
  QVERIFY(!InsideDrawingArea(Segment2{centre, far}, kGB));
}

QTEST_GUILESS_MAIN(TestProjection)
#include "test_projection.moc"
