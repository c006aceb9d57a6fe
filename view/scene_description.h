#pragma once

#include <cstdint>
#include <string>

#include "view/scene.h"

namespace tarvelo {

// What an empty picture holds, in words.
inline constexpr char kEmptyPictureDescription[] = "Empty: no axes and no triangle.";

// What the picture holds after a redraw, in plain English for a screen reader: the axes, the
// triangle's cross points and scale as the redraw read them (written as the entry boxes write
// numbers), which edges were drawn and which were dropped, and how many triangles the picture
// holds since it was last cleared. For example: "Axes, and the triangle of the cross points
// alpha 4, beta -2, gamma 3 at scale 5, all three edges drawn; 7 triangles since the last
// clear."
std::string DescribeScene(const SceneDrawn& drawn, std::uint64_t trianglesSinceClear);

// A colour in words: its name where it is one of black, white and the six full colours of the
// colour bars' corners, then its red, green and blue values: "yellow (255, 255, 0)",
// "(254, 255, 255)".
std::string DescribeColour(Colour colour);

}  // namespace tarvelo
