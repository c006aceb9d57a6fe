#include "view/scene.h"

namespace tarvelo {

bool Line2D(LineSurface& surface, const Segment2& g, int GB, Colour colour) {
  if (!InsideDrawingArea(g, GB)) return false;
  surface.Line(static_cast<float>(g.from.x), static_cast<float>(g.from.y),
               static_cast<float>(g.to.x), static_cast<float>(g.to.y), colour);
  return true;
}

namespace {

// Projects both ends at the given scale and hands the segment to Line2D; tells whether it drew.
bool Line3D(LineSurface& surface, const Projection& view, const Directions& d, Point3 from,
            Point3 to, double areaWidth, Colour colour) {
  const Segment2 g{Proj3D(view, d, from, areaWidth), Proj3D(view, d, to, areaWidth)};
  return Line2D(surface, g, view.GB, colour);
}

}  // namespace

// The view's directions are worked out once for the scene's twelve points.
SceneDrawn DrawScene(LineSurface& surface, const Projection& view, const CrossPoints& p,
                     double areaWidth, Colour lineColour) {
  const Directions d = DirectionsOf(view);
  Line3D(surface, view, d, {-1, 0, 0}, {1, 0, 0}, 1, kWhite);
  Line3D(surface, view, d, {0, -1, 0}, {0, 1, 0}, 1, kWhite);
  Line3D(surface, view, d, {0, 0, -1}, {0, 0, 1}, 1, kWhite);

  const Point3 a{p.alpha, 0, 0};
  const Point3 b{0, p.beta, 0};
  const Point3 c{0, 0, p.gamma};
  SceneDrawn drawn{p, areaWidth, {}};
  drawn.edges[0] = Line3D(surface, view, d, a, b, areaWidth, lineColour);
  drawn.edges[1] = Line3D(surface, view, d, b, c, areaWidth, lineColour);
  drawn.edges[2] = Line3D(surface, view, d, c, a, areaWidth, lineColour);
  return drawn;
}

}  // namespace tarvelo
