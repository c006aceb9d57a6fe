/*
 * Builds English sentences from the outcome of a redraw and from colour values. The edge flags
 * choose between three wordings, and AppendEdges supplies the edge names for the mixed one. The
 * triangle count comes from the caller and is not checked against the flags.
 */
#include "view/scene_description.h"

#include <array>

#include "model/number_text.h"

namespace tarvelo {
namespace {

// In the order of SceneDrawn::edges, because AppendEdges uses one index for both arrays.
constexpr std::array<const char*, 3> kEdgeName = {"alpha to beta", "beta to gamma",
                                                  "gamma to alpha"};

// "edge alpha to beta", "edges alpha to beta and gamma to alpha": the edges whose drawn flag
// is `drawn`, at least one and at most two of them.
void AppendEdges(std::string& text, const std::array<bool, 3>& edges, bool drawn) {
  // Counted before any name is written, since the singular or plural noun comes first.
  int count = 0;
  for (bool edge : edges) count += edge == drawn ? 1 : 0;
  text += count == 1 ? "edge " : "edges ";
  bool first = true;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (edges[i] != drawn) continue;
    if (!first) text += " and ";
    text += kEdgeName[i];
    first = false;
  }
}

}  // namespace

std::string DescribeScene(const SceneDrawn& drawn, std::uint64_t trianglesSinceClear) {
  std::string text = "Axes, and the triangle of the cross points alpha ";
  text += WriteNumber(drawn.crossPoints.alpha);
  text += ", beta ";
  text += WriteNumber(drawn.crossPoints.beta);
  text += ", gamma ";
  text += WriteNumber(drawn.crossPoints.gamma);
  text += " at scale ";
  text += WriteNumber(drawn.areaWidth);
  text += ", ";

  int drawnEdges = 0;
  for (bool edge : drawn.edges) drawnEdges += edge ? 1 : 0;
  if (drawnEdges == 3) {
    text += "all three edges drawn";
  } else if (drawnEdges == 0) {
    text += "no edge drawn: every edge has a corner outside the drawing area";
  } else {
    // Reached with one or two edges drawn, so both calls find at least one edge to name. With only
    // edges[1] set the text reads "edge beta to gamma drawn, edges alpha to beta and gamma to
    // alpha dropped: a corner lies outside the drawing area".
    AppendEdges(text, drawn.edges, true);
    text += " drawn, ";
    AppendEdges(text, drawn.edges, false);
    text += " dropped: a corner lies outside the drawing area";
  }

  text += "; ";
  text += std::to_string(trianglesSinceClear);
  // Zero takes the plural too: "0 triangles since the last clear."
  text += trianglesSinceClear == 1 ? " triangle" : " triangles";
  text += " since the last clear.";
  return text;
}

std::string DescribeColour(Colour colour) {
  struct Named {
    Colour colour;
    const char* name;
  };
  constexpr std::array<Named, 8> kNames = {{{Rgb(0, 0, 0), "black"},
                                            {Rgb(255, 255, 255), "white"},
                                            {Rgb(255, 0, 0), "red"},
                                            {Rgb(0, 255, 0), "green"},
                                            {Rgb(0, 0, 255), "blue"},
                                            {Rgb(255, 255, 0), "yellow"},
                                            {Rgb(0, 255, 255), "cyan"},
                                            {Rgb(255, 0, 255), "magenta"}}};
  std::string text;
  // The whole value is compared, so 0x01FFFFFF gets no name although its channels still print as
  // (255, 255, 255). The table's colours are distinct, so at most one name is written.
  for (const Named& named : kNames) {
    if (named.colour == colour) {
      text = named.name;
      text += ' ';
    }
  }
  text += '(' + std::to_string(Red(colour)) + ", " + std::to_string(Green(colour)) + ", " +
          std::to_string(Blue(colour)) + ')';
  return text;
}

}  // namespace tarvelo
