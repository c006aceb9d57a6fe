#include "view/pixel_buffer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <utility>

namespace tarvelo {
namespace {

// Ends of a line further from the buffer than this, in device pixels, are moved along the line
// to this distance first; within it every product of the line arithmetic fits 64 bits.
constexpr double kReach = 268435456.0;  // 2^28

double UsableRatio(double ratio) {
  if (!std::isfinite(ratio) || ratio <= 0) return 1;
  return std::min(ratio, PixelBuffer::kMaxDevicePixelRatio);
}

int DeviceSide(int logical, double ratio) {
  return static_cast<int>(std::ceil(logical * ratio));
}

// a / b rounded down and up, for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) {
  return -FloorDiv(-a, b);
}

// Cuts the segment (x1, y1)-(x2, y2) to the square from -kReach to kReach; false when nothing
// of it lies there.
bool CutToReach(double& x1, double& y1, double& x2, double& y2) {
  double t0 = 0;
  double t1 = 1;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  // Keeps the part of the segment where p * t <= q.
  const auto keep = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    return t0 <= t1;
  };
  if (!keep(-dx, x1 + kReach) || !keep(dx, kReach - x1) || !keep(-dy, y1 + kReach) ||
      !keep(dy, kReach - y1)) {
    return false;
  }
  const double ox = x1;
  const double oy = y1;
  x1 = std::clamp(ox + t0 * dx, -kReach, kReach);
  y1 = std::clamp(oy + t0 * dy, -kReach, kReach);
  x2 = std::clamp(ox + t1 * dx, -kReach, kReach);
  y2 = std::clamp(oy + t1 * dy, -kReach, kReach);
  return true;
}

// One axis of a line: where it runs from and to, in pixels, the buffer's size along it, and
// the distance in memory from one pixel to the next along it.
struct Axis {
  std::int64_t from, to;
  std::int64_t size;
  std::ptrdiff_t step;
};

// Draws the line whose major axis is `major` (major.from <= major.to, and the line moves at
// most one minor pixel for each major one) into the pixels at `origin`, calling
// changed(major, minor) for each pixel whose value it changed; false when it drew none.
//
// At the major offset t from major.from, with dm = major.to - major.from and
// dn = minor.to - minor.from, the line's minor value is n = minor.from + dn * t / dm and its
// pixel floor(n + 1/2) = floor(N(t) / D), with N(t) = c + 2 * dn * t, c = dm + 2 * minor.from
// * dm and D = 2 * dm. Its pixel lies inside the buffer when 0 <= N(t) < size * D.
template <typename Changed>
bool DrawRun(std::uint32_t* origin, const Axis& major, const Axis& minor, std::uint32_t value,
             Changed&& changed) {
  const std::int64_t dm = major.to - major.from;
  const std::int64_t dn = minor.to - minor.from;
  const std::int64_t D = 2 * dm;
  const std::int64_t c = dm + 2 * minor.from * dm;
  const std::int64_t top = minor.size * D - 1;  // the largest N inside the buffer

  std::int64_t t0 = std::max<std::int64_t>(0, -major.from);
  std::int64_t t1 = std::min(dm, major.size - 1 - major.from);
  if (dn > 0) {
    t0 = std::max(t0, CeilDiv(-c, 2 * dn));
    t1 = std::min(t1, FloorDiv(top - c, 2 * dn));
  } else if (dn < 0) {
    t0 = std::max(t0, CeilDiv(c - top, -2 * dn));
    t1 = std::min(t1, FloorDiv(c, -2 * dn));
  } else if (c < 0 || c > top) {
    return false;
  }
  if (t0 > t1) return false;

  const std::int64_t start = c + 2 * dn * t0;
  std::int64_t n = FloorDiv(start, D);
  std::int64_t rest = start - n * D;  // 0 <= rest < D
  std::int64_t m = major.from + t0;

  std::uint32_t* p = origin + m * major.step + n * minor.step;
  const std::ptrdiff_t majorStep = major.step;
  const std::ptrdiff_t minorStep = minor.step;
  const std::int64_t add = 2 * dn;  // -D <= add <= D
  std::int64_t count = t1 - t0;
  // Most pixels of a redraw already hold their colour (the axes, a triangle drawn again):
  // only a changed one is written and told.
  const auto put = [&] {
    if (*p != value) {
      *p = value;
      changed(m, n);
    }
  };
  put();
  if (dn >= 0) {
    for (; count > 0; --count) {
      p += majorStep;
      ++m;
      rest += add;
      if (rest >= D) {
        rest -= D;
        p += minorStep;
        ++n;
      }
      put();
    }
  } else {
    for (; count > 0; --count) {
      p += majorStep;
      ++m;
      rest += add;
      if (rest < 0) {
        rest += D;
        p -= minorStep;
        --n;
      }
      put();
    }
  }
  return true;
}

}  // namespace

PixelRect Unite(const PixelRect& a, const PixelRect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

PixelBuffer::PixelBuffer(int sideTwips, Colour background, double devicePixelRatio,
                         PixelOrder order)
    : logicalWidth_((std::max(sideTwips, 0) + kTwipsPerPixel) / kTwipsPerPixel),
      logicalHeight_(logicalWidth_),
      ratio_(UsableRatio(devicePixelRatio)),
      order_(order),
      width_(DeviceSide(logicalWidth_, ratio_)),
      height_(DeviceSide(logicalHeight_, ratio_)),
      background_(background & 0xFFFFFFu) {}

void PixelBuffer::Line(float x1, float y1, float x2, float y2, Colour colour) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  const LineTrail::Pending pending = trail_.Prepare(x1, y1, x2, y2, colour);
  Draw(x1, y1, x2, y2, Stored(colour));
  trail_.Add(pending);
}

void PixelBuffer::Draw(float x1, float y1, float x2, float y2, std::uint32_t value) {
  const double scale = ratio_ / kTwipsPerPixel;
  double ax = x1 * scale;
  double ay = y1 * scale;
  double bx = x2 * scale;
  double by = y2 * scale;
  const auto far = [](double v) { return std::abs(v) > kReach; };
  if ((far(ax) || far(ay) || far(bx) || far(by)) && !CutToReach(ax, ay, bx, by)) return;
  DrawPixels(static_cast<std::int64_t>(std::floor(ax)), static_cast<std::int64_t>(std::floor(ay)),
             static_cast<std::int64_t>(std::floor(bx)), static_cast<std::int64_t>(std::floor(by)),
             value);
}

void PixelBuffer::DrawPixels(std::int64_t c1, std::int64_t r1, std::int64_t c2, std::int64_t r2,
                             std::uint32_t value) {
  Make();
  MakeTiles();
  std::uint32_t* origin = pixels_.data();
  if (c1 == c2 && r1 == r2) {
    if (c1 < 0 || r1 < 0 || c1 >= width_ || r1 >= height_) return;
    std::uint32_t& pixel = origin[r1 * width_ + c1];
    if (pixel != value) {
      pixel = value;
      MarkTile(c1, r1);
    }
    return;
  }
  const bool across = std::abs(c2 - c1) >= std::abs(r2 - r1);
  if (across ? c1 > c2 : r1 > r2) {
    std::swap(c1, c2);
    std::swap(r1, r2);
  }
  const Axis columns{c1, c2, width_, 1};
  const Axis rows{r1, r2, height_, width_};
  if (across) {
    DrawRun(origin, columns, rows, value,
            [this](std::int64_t column, std::int64_t row) { MarkTile(column, row); });
  } else {
    DrawRun(origin, rows, columns, value,
            [this](std::int64_t row, std::int64_t column) { MarkTile(column, row); });
  }
}

void PixelBuffer::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), Stored(background_));  // none yet: nothing to do
  trail_.Clear();
  allDirty_ = true;
}

void PixelBuffer::SetDevicePixelRatio(double devicePixelRatio) {
  const double ratio = UsableRatio(devicePixelRatio);
  if (ratio == ratio_) return;
  ratio_ = ratio;
  width_ = DeviceSide(logicalWidth_, ratio);
  height_ = DeviceSide(logicalHeight_, ratio);
  const bool blank = Blank();
  pixels_ = {};
  if (!blank) Make();
  tiles_ = {};
  MakeTiles();
  allDirty_ = true;
  trail_.ForEach([this](const LineTrail::Line& line) {
    Draw(line.x1, line.y1, line.x2, line.y2, Stored(line.colour));
  });
}

void PixelBuffer::MakeTiles() {
  if (!tiles_.empty()) return;
  tilesAcross_ = static_cast<std::size_t>((width_ + kTileSide - 1) / kTileSide);
  tilesDown_ = static_cast<std::size_t>((height_ + kTileSide - 1) / kTileSide);
  tiles_.assign((tilesAcross_ * tilesDown_ + 63) / 64, 0);
}

std::vector<PixelRect> PixelBuffer::TakeDirtyRects() {
  std::vector<PixelRect> rects;
  TakeDirtyRects(rects);
  return rects;
}

void PixelBuffer::TakeDirtyRects(std::vector<PixelRect>& rects) {
  rects.clear();
  if (allDirty_) {
    allDirty_ = false;
    std::fill(tiles_.begin(), tiles_.end(), 0);
    rects.push_back({0, 0, width_, height_});
    return;
  }
  // The first tile from `from` on, before `end`, that is dirty (or clean): a word of 64 tiles
  // at a time, so that a step's few dirty tiles cost little to find in a large picture.
  const auto next = [this](std::size_t from, std::size_t end, bool dirty) {
    while (from < end) {
      const std::uint64_t word = dirty ? tiles_[from >> 6] : ~tiles_[from >> 6];
      const std::uint64_t ahead = word >> (from & 63);
      if (ahead != 0)
        return std::min(end, from + static_cast<std::size_t>(std::countr_zero(ahead)));
      from = (from | 63) + 1;
    }
    return end;
  };
  above_.clear();
  for (std::size_t ty = 0; ty < tilesDown_; ++ty) {
    runs_.clear();
    const std::size_t row = ty * tilesAcross_;
    const std::size_t rowEnd = row + tilesAcross_;
    const int y = static_cast<int>(ty) * kTileSide;
    const int bottom = std::min(y + kTileSide, height_);
    std::size_t a = 0;  // the first run of the row above that may match
    for (std::size_t first = next(row, rowEnd, true); first < rowEnd;) {
      const std::size_t last = next(first + 1, rowEnd, false);
      const std::size_t tx = first - row;
      const std::size_t end = last - row;
      // The same run in the row above: its rectangle grows down over this row.
      while (a < above_.size() && above_[a].from < tx) ++a;
      if (a < above_.size() && above_[a].from == tx && above_[a].to == end) {
        PixelRect& grown = rects[above_[a].rect];
        grown.height = bottom - grown.y;
        runs_.push_back({tx, end, above_[a].rect});
      } else {
        const int x = static_cast<int>(tx) * kTileSide;
        const int right = std::min(static_cast<int>(end) * kTileSide, width_);
        runs_.push_back({tx, end, rects.size()});
        rects.push_back({x, y, right - x, bottom - y});
      }
      first = next(last, rowEnd, true);
    }
    std::swap(runs_, above_);
  }
  std::fill(tiles_.begin(), tiles_.end(), 0);
  // Each rectangle was made in its first row, left to right: in order already.
}

PixelRect PixelBuffer::TakeDirty() {
  PixelRect all;
  for (const PixelRect& r : TakeDirtyRects()) all = Unite(all, r);
  return all;
}

}  // namespace tarvelo
