#pragma once

namespace tarvelo {

// A point of model space.
struct Point3 {
  double x, y, z;
};

// A point of the drawing area, in twips from its top left, y downward. Whole numbers.
struct Point2 {
  double x, y;
};

// A projected segment: (gX1, gY1) to (gX2, gY2).
struct Segment2 {
  Point2 from, to;
};

// The fixed oblique parallel view onto the GB x GB square of the drawing area.
struct Projection {
  double xTheta;  // screen directions of the axes, radians, counter-clockwise from the right
  double yTheta;
  double zTheta;
  int GB;  // side of the square, twips

  // The program's view: the x axis rising to the right at 20 degrees, the y axis falling at
  // 20 degrees, the z axis straight up, on a square of 7000 twips. The degree factor is
  // (2 * 3.141592) / 360 on purpose: with it the lower end of the z axis lands at y = 6999,
  // just inside the square.
  static Projection Standard();
};

inline constexpr int kDrawingAreaSide = 7000;  // GB, twips

// Projects p at the given scale: each coordinate is divided by areaWidth first, so the cube
// from -areaWidth to +areaWidth fills the same place at any scale. The origin lands at the
// centre of the square. Coordinates are floored to whole twips.
Point2 Proj3D(const Projection& view, Point3 p, double areaWidth);

// The cosines and sines of a view's axis directions, worked out once for many points.
struct Directions {
  double cosX, cosY, cosZ;
  double sinX, sinY, sinZ;
};
Directions DirectionsOf(const Projection& view);

// The same point as Proj3D(view, p, areaWidth), with `d` = DirectionsOf(view).
Point2 Proj3D(const Projection& view, const Directions& d, Point3 p, double areaWidth);

// The bound test: x from 0 to GB inclusive, y from 0 to GB - 1, for both ends. NaN fails.
bool InsideDrawingArea(const Segment2& s, int GB);

}  // namespace tarvelo
