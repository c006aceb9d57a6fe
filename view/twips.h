#pragma once

namespace tarvelo {

inline constexpr int kTwipsPerPixel = 15;  // twips to a logical pixel

// Logical pixels for a length or position in twips, rounded to the nearest pixel. A whole
// number of twips never lies halfway between two pixels, since 15 is odd.
constexpr int TwipsToPixels(int twips) {
  const int whole = twips / kTwipsPerPixel;  // towards zero
  const int rest = twips % kTwipsPerPixel;
  if (rest > kTwipsPerPixel / 2) return whole + 1;
  if (rest < -(kTwipsPerPixel / 2)) return whole - 1;
  return whole;
}

}  // namespace tarvelo
