#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "view/line_trail.h"
#include "view/scene.h"
#include "view/twips.h"

namespace tarvelo {

static_assert(std::endian::native == std::endian::little,
              "a pixel's bytes are laid out for a little-endian machine");

// The order of a pixel's four bytes in memory; the fourth is always 255. Each face takes the
// order its toolkit shows without converting.
enum class PixelOrder : std::uint8_t {
  kRgbx,  // R, G, B, 255: a browser's RGBA ImageData, Qt's Format_RGBX8888
  kBgrx,  // B, G, R, 255: Qt's Format_RGB32, the format of its windows' backing stores
};

// A rectangle of device pixels: columns x to x + width - 1, rows y to y + height - 1.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The smallest rectangle that holds both; an empty rectangle adds nothing.
PixelRect Unite(const PixelRect& a, const PixelRect& b);

// The picture of the drawing area as plain pixels: it keeps every line drawn into it until it
// is cleared, so the trail costs nothing to keep. It holds device pixels, so it stays sharp on
// a screen of any density.
//
// Size: the square drawing area reaches x = side, so the buffer keeps side + 1 twips, which is
// ceil((side + 1) / 15) logical pixels (15 twips a logical pixel) and ceil(logical * ratio)
// device pixels a side at the device pixel ratio `ratio`. A point (x, y) in twips lies in the
// device pixel (floor(x * ratio / 15), floor(y * ratio / 15)).
//
// Memory: one row after the other, Stride() pixels from one row to the next, each pixel a
// 32-bit word that holds the bytes R, G, B and 255 in the buffer's PixelOrder.
//
// Lines are one device pixel wide, solid and not smoothed, drawn over what is there. The
// pixels of a line from twips (x1, y1) to (x2, y2), with ends in the device pixels
// (c1, r1) and (c2, r2) as above:
// - when |c2 - c1| >= |r2 - r1| (mostly across), every column c from c1 to c2, both ends
//   included, gets exactly one pixel, in the row where the straight line through the two end
//   pixels crosses that column, rounded half up: the row floor(r + 1/2) for the exact
//   r = r1 + (r2 - r1) * (c - c1) / (c2 - c1);
// - otherwise (mostly down) every row from r1 to r2 gets one pixel the same way, in the column
//   rounded half up;
// - equal end pixels give that one pixel.
// So a line is the same drawn from either end. Pixels outside the buffer are skipped and the
// rest of the line is drawn as if the buffer went on. The rule holds for ends up to 2^28
// device pixels from the buffer; a line reaching further is cut there first (in double
// precision), and an end that is not a finite number draws nothing.
class PixelBuffer : public LineSurface {
 public:
  // The largest device pixel ratio the buffer follows; a larger one counts as this, and one
  // that is not a positive finite number counts as 1.
  static constexpr double kMaxDevicePixelRatio = 8;

  // A square buffer of `sideTwips` at the given device pixel ratio, cleared to `background`.
  PixelBuffer(int sideTwips, Colour background, double devicePixelRatio = 1.0,
              PixelOrder order = PixelOrder::kRgbx);

  void Line(float x1, float y1, float x2, float y2, Colour colour) override;
  void Clear() override;

  // Moves the picture to another pixel density, keeping every line: the lines since the last
  // clearing are drawn again at the new density, in their order, so the picture is exactly
  // what drawing them afresh there gives, one device pixel wide, however often the density
  // changes (see LineTrail for what is kept).
  void SetDevicePixelRatio(double devicePixelRatio);
  const LineTrail& Trail() const { return trail_; }

  // What changed since the last call, which it then forgets, kept as tiles of kTileSide by
  // kTileSide device pixels (the last ones in a row or column cut by the buffer's edge): a tile
  // is dirty when a line changed one of its pixels, so a line drawn over itself in its own
  // colour (the axes at every redraw) leaves none; all of them are after a clearing or a change
  // of pixel density. The dirty tiles as rectangles: each run of dirty tiles in a row of tiles
  // is one, and a run with the same columns in the rows below it grows down over them; in rows
  // from top to bottom, each row from left to right. None when nothing changed.
  static constexpr int kTileSide = 32;
  std::vector<PixelRect> TakeDirtyRects();
  // The same into `rects`, which it empties first, keeping its memory (no allocation a step).
  void TakeDirtyRects(std::vector<PixelRect>& rects);
  // The same as one rectangle around them all; an empty one when nothing changed.
  PixelRect TakeDirty();
  // Whether the tile of the device pixel (x, y) is dirty (both inside the buffer).
  bool TileDirty(int x, int y) const {
    if (allDirty_) return true;
    if (tiles_.empty()) return false;
    const std::size_t tile = static_cast<std::size_t>(y / kTileSide) * tilesAcross_ +
                             static_cast<std::size_t>(x / kTileSide);
    return (tiles_[tile >> 6] >> (tile & 63)) & 1u;
  }

  int Width() const { return width_; }  // device pixels
  int Height() const { return height_; }
  int LogicalWidth() const { return logicalWidth_; }  // logical pixels
  int LogicalHeight() const { return logicalHeight_; }
  double DevicePixelRatio() const { return ratio_; }
  // The pixels, row after row; valid until the pixel density changes. A picture that has
  // never been drawn into holds no memory yet: it is all background, and Data() makes the
  // pixels first.
  const std::uint32_t* Data() const {
    Make();
    return pixels_.data();
  }
  bool Blank() const { return pixels_.empty(); }  // nothing drawn yet: all background
  int Stride() const { return width_; }           // pixels from one row to the next
  PixelOrder Order() const { return order_; }
  Colour Background() const { return background_; }
  // The colour of the device pixel in column x, row y (both inside the buffer).
  Colour Pixel(int x, int y) const {
    if (Blank()) return background_;
    return ColourOf(pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x)]);
  }

  // A colour as the buffer stores it, and back.
  std::uint32_t Stored(Colour colour) const {
    colour &= 0xFFFFFFu;
    if (order_ == PixelOrder::kBgrx) colour = SwapRedBlue(colour);
    return colour | 0xFF000000u;
  }
  Colour ColourOf(std::uint32_t stored) const {
    stored &= 0xFFFFFFu;
    return order_ == PixelOrder::kBgrx ? SwapRedBlue(stored) : stored;
  }

 private:
  void Draw(float x1, float y1, float x2, float y2, std::uint32_t value);
  void DrawPixels(std::int64_t c1, std::int64_t r1, std::int64_t c2, std::int64_t r2,
                  std::uint32_t value);
  static constexpr std::uint32_t SwapRedBlue(std::uint32_t c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
  }

  int logicalWidth_;
  int logicalHeight_;
  double ratio_;
  PixelOrder order_;
  int width_;
  int height_;
  Colour background_;
  // Empty until first needed (a window starts with an empty picture, and most of its pixels
  // never change); then width_ * height_ pixels.
  mutable std::vector<std::uint32_t> pixels_;
  void Make() const {
    if (pixels_.empty()) {
      pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                     Stored(background_));
    }
  }
  LineTrail trail_;  // what the pixels show, to draw again at another density
  void MakeTiles();
  void MarkTile(std::int64_t column, std::int64_t row) {
    const std::size_t tile = static_cast<std::size_t>(row / kTileSide) * tilesAcross_ +
                             static_cast<std::size_t>(column / kTileSide);
    tiles_[tile >> 6] |= std::uint64_t{1} << (tile & 63);
  }

  // The dirty tiles, row of tiles after row, a bit each; every one when allDirty_.
  std::size_t tilesAcross_ = 0;
  std::size_t tilesDown_ = 0;
  std::vector<std::uint64_t> tiles_;
  bool allDirty_ = false;
  // TakeDirtyRects' runs of dirty tiles in a row and in the row above, as [from, to) and the
  // rectangle each one grows.
  struct TileRun {
    std::size_t from, to, rect;
  };
  std::vector<TileRun> runs_, above_;
};

}  // namespace tarvelo
