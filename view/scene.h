#pragma once

#include <array>
#include <cstdint>

#include "view/projection.h"

namespace tarvelo {

// A colour as red + 256 * green + 65536 * blue, each channel 0 to 255.
using Colour = std::uint32_t;

constexpr Colour Rgb(int red, int green, int blue) {
  return static_cast<Colour>(red) + 256u * static_cast<Colour>(green) +
         65536u * static_cast<Colour>(blue);
}
constexpr int Red(Colour c) {
  return static_cast<int>(c & 0xFFu);
}
constexpr int Green(Colour c) {
  return static_cast<int>((c >> 8) & 0xFFu);
}
constexpr int Blue(Colour c) {
  return static_cast<int>((c >> 16) & 0xFFu);
}

inline constexpr Colour kWhite = Rgb(255, 255, 255);
inline constexpr Colour kYellow = Rgb(255, 255, 0);
inline constexpr Colour kDarkGrey = Rgb(64, 64, 64);      // the drawing area's background
inline constexpr Colour kLightGrey = Rgb(192, 192, 192);  // the window's background

// Something that takes straight lines in twips of the drawing area, y downward.
class LineSurface {
 public:
  virtual ~LineSurface() = default;
  // A plain line from (x1, y1) to (x2, y2), one pixel wide, over what is there.
  virtual void Line(float x1, float y1, float x2, float y2, Colour colour) = 0;
  // Fills the whole surface with its background colour.
  virtual void Clear() = 0;
};

// Draws the segment if both ends pass the bound test; otherwise draws nothing at all.
// Tells whether it drew.
bool Line2D(LineSurface& surface, const Segment2& g, int GB, Colour colour);

struct CrossPoints {
  double alpha, beta, gamma;  // where the plane meets the x, y and z axes
};

// The scene: the x, y and z axes from -1 to 1 in white at scale 1, then the triangle
// (alpha, 0, 0) - (0, beta, 0) - (0, 0, gamma) in `lineColour` at `areaWidth`, six segments
// in this order. Draws over what the surface shows; erases nothing.
struct SceneDrawn {
  CrossPoints crossPoints;  // the triangle's corners as drawn
  double areaWidth;         // the scale of the triangle
  // Which edges were drawn: alpha to beta, beta to gamma, gamma to alpha. An edge with a
  // corner outside the drawing area is dropped.
  std::array<bool, 3> edges;
};
SceneDrawn DrawScene(LineSurface& surface, const Projection& view, const CrossPoints& p,
                     double areaWidth, Colour lineColour);

}  // namespace tarvelo
