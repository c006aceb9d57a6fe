/*
 * Keeps lines in drawing order beside a hash index on their ends, so that a repeated line is found
 * without walking the trail. Prepare turns a line into its key form and hashes it; Add finds its
 * slot, marks an earlier drawing as gone and appends the new one. Compact squeezes out gone lines,
 * which shifts positions, so it also rebuilds the index.
 */
#include "view/line_trail.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tarvelo {
namespace {

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 31;
  h *= 0x7fb5d329728ea185ull;
  h ^= h >> 27;
  h *= 0x81dadef4bc2dd44dull;
  h ^= h >> 33;
  return h;
}

std::uint32_t Bits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

std::uint64_t Pair(float a, float b) {
  return (std::uint64_t{Bits(a)} << 32) | Bits(b);
}

}  // namespace

std::uint64_t LineTrail::Hash(const Line& line) {
  return Mix(Pair(line.x1, line.y1) ^ Mix(Pair(line.x2, line.y2)));
}

bool LineTrail::SameEnds(const Line& a, const Line& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

// Stops only at a match or an empty slot, so the table must have a free slot, and a power of two
// as its size for the mask; Add ensures both.
std::size_t LineTrail::Find(const Line& line, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint64_t tag = hash >> 32;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint64_t held = slots_[slot];
    if (held == 0) return slot;
    if ((held >> 32) == tag && SameEnds(lines_[(held & 0xFFFFFFFFu) - 1], line)) return slot;
  }
}

LineTrail::Pending LineTrail::Prepare(float x1, float y1, float x2, float y2,
                                      std::uint32_t colour) const {
  // The same two ends in one order, and no negative zero: equal lines have equal keys.
  x1 += 0.0f;
  y1 += 0.0f;
  x2 += 0.0f;
  y2 += 0.0f;
  if (x2 < x1 || (x2 == x1 && y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // Cut to 24 bits, a colour can never equal kGone.
  const Line line{x1, y1, x2, y2, colour & 0xFFFFFFu};
  const std::uint64_t hash = Hash(line);
  if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  return {line, hash};
}

void LineTrail::Add(const Pending& pending) {
  const Line& line = pending.line;
  // Keeps the index at most half full: with 32 lines in 64 slots, 2 * 33 > 64 doubles it, and
  // Compact refills the emptied slots.
  if (2 * (Size() + 1) > slots_.size()) {
    slots_.assign(std::max<std::size_t>(64, 2 * slots_.size()), 0);
    Compact();
  }
  const std::size_t slot = Find(line, pending.hash);
  if (slots_[slot] != 0) {
    lines_[(slots_[slot] & 0xFFFFFFFFu) - 1].colour = kGone;
    ++gone_;
  }
  // Must come before push_back, while lines_.size() is still the new line's index.
  Fill(slot, pending.hash, lines_.size());
  lines_.push_back(line);
  if (Size() > kMaxLines || (gone_ > 64 && 2 * gone_ > Size())) Compact();
}

void LineTrail::Clear() {
  lines_ = {};
  slots_ = {};
  gone_ = 0;
  forgotten_ = 0;
}

void LineTrail::Compact() {
  // At 500,001 lines this forgets 125,001 and keeps 375,000, so such passes stay rare.
  std::size_t forget = Size() > kMaxLines ? Size() - kMaxLines * 3 / 4 : 0;
  forgotten_ += forget;
  std::size_t kept = 0;
  for (const Line& line : lines_) {
    if (line.colour == kGone) continue;
    if (forget > 0) {
      --forget;
      continue;
    }
    lines_[kept++] = line;
  }
  lines_.resize(kept);
  gone_ = 0;
  std::fill(slots_.begin(), slots_.end(), 0);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::uint64_t hash = Hash(lines_[i]);
    Fill(Find(lines_[i], hash), hash, i);
  }
}

}  // namespace tarvelo
