#include "form/face_rules.h"

#include <algorithm>
#include <cmath>

namespace tarvelo::form {
namespace {

// The relative luminance of a colour of 8-bit sRGB channels, 0 for black to 1 for white.
double Luminance(Colour colour) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(Red(colour)) + 0.7152 * linear(Green(colour)) +
         0.0722 * linear(Blue(colour));
}

}  // namespace

double ContrastRatio(Colour a, Colour b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour TextColourOn(Colour background) {
  return ContrastRatio(background, kBlack) >= ContrastRatio(background, kWhite) ? kBlack : kWhite;
}

}  // namespace tarvelo::form
