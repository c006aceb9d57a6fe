/*
 * Sends each segment through projection and the bound test to the surface, whole or not at all.
 * DrawScene builds the axes and the triangle from Line3D calls and reports the outcome for the
 * triangle alone.
 */
#include "view/scene.h"

namespace tarvelo {

bool Line2D(LineSurface& surface, const Segment2& g, int GB, Colour colour) {
  if (!InsideDrawingArea(g, GB)) return false;
  surface.Line(static_cast<float>(g.from.x), static_cast<float>(g.from.y),
               static_cast<float>(g.to.x), static_cast<float>(g.to.y), colour);
  return true;
}

bool Line3D(LineSurface& surface, const Projection& view, Point3 from, Point3 to, double areaWidth,
            Colour colour) {
  const Segment2 g{Proj3D(view, from, areaWidth), Proj3D(view, to, areaWidth)};
  return Line2D(surface, g, view.GB, colour);
}

SceneDrawn DrawScene(LineSurface& surface, const Projection& view, const CrossPoints& p,
                     double areaWidth, Colour lineColour) {
  // Scale 1 instead of areaWidth keeps the axes in place when the triangle's scale changes.
  Line3D(surface, view, {-1, 0, 0}, {1, 0, 0}, 1, kWhite);
  Line3D(surface, view, {0, -1, 0}, {0, 1, 0}, 1, kWhite);
  Line3D(surface, view, {0, 0, -1}, {0, 0, 1}, 1, kWhite);

  const Point3 a{p.alpha, 0, 0};
  const Point3 b{0, p.beta, 0};
  const Point3 c{0, 0, p.gamma};
  SceneDrawn drawn{p, areaWidth, {}};
  // Each corner belongs to two edges: in the standard view alpha 10 at areaWidth 5 projects to x =
  // 10077, past 7000, so edges 0 and 2 are dropped.
  drawn.edges[0] = Line3D(surface, view, a, b, areaWidth, lineColour);
  drawn.edges[1] = Line3D(surface, view, b, c, areaWidth, lineColour);
  drawn.edges[2] = Line3D(surface, view, c, a, areaWidth, lineColour);
  return drawn;
}

}  // namespace tarvelo
