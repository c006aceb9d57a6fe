/*
 * Turns model points into whole twips: DirectionsOf takes the cosines and sines of a view's
 * angles, Proj3D sums along them, and InsideDrawingArea then accepts or rejects the projected
 * segment.
 */
#include "view/projection.h"

#include <cmath>

namespace tarvelo {

Projection Projection::Standard() {
  double degRad = 2 * 3.141592;
  degRad = degRad / 360;
  return {20 * degRad, -20 * degRad, 90 * degRad, kDrawingAreaSide};
}

Directions DirectionsOf(const Projection& view) {
  return {std::cos(view.xTheta), std::cos(view.yTheta), std::cos(view.zTheta),
          std::sin(view.xTheta), std::sin(view.yTheta), std::sin(view.zTheta)};
}

Point2 Proj3D(const Projection& view, const Directions& d, Point3 p, double areaWidth) {
  const double half = static_cast<double>(view.GB) / 2;
  // At areaWidth 0 a zero coordinate becomes NaN, which floor keeps and InsideDrawingArea rejects.
  const double x = p.x / areaWidth;
  const double y = p.y / areaWidth;
  const double z = p.z / areaWidth;
  const double c = (x * d.cosX + y * d.cosY) + z * d.cosZ;
  const double s = (x * d.sinX + y * d.sinY) + z * d.sinZ;
  // Subtracting s turns upward into downward y: the standard z axis runs from (3499, 6999) to
  // (3500, 0).
  return {std::floor(half * (1 + c)), std::floor(half * (1 - s))};
}

Point2 Proj3D(const Projection& view, Point3 p, double areaWidth) {
  return Proj3D(view, DirectionsOf(view), p, areaWidth);
}

bool InsideDrawingArea(const Segment2& s, int GB) {
  const double gb = GB;
  // Coordinates are whole, so "> -1" admits 0.
  return s.from.x > -1 && s.to.x > -1 && s.from.x < gb + 1 && s.to.x < gb + 1 && s.from.y > -1 &&
         s.to.y > -1 && s.from.y < gb && s.to.y < gb;
}

}  // namespace tarvelo
