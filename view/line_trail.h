#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvelo {

// The lines of the picture since it was last cleared, in the order they were drawn, so that
// the picture can be drawn again at another pixel density exactly as a fresh drawing of the
// same lines would be.
//
// A line covers the same pixels whichever colour it has and from whichever end it is drawn,
// so a line drawn again over the same two ends hides every pixel of its earlier drawing: only
// its last drawing is kept, at its new place in the order. A slider moved back and forth
// therefore keeps as many lines as it has distinct triangles, however long it is moved, and
// adding a line takes the same time however long the trail is.
//
// Bound: at most kMaxLines distinct lines are kept, in at most kMaxBytes (20 bytes a line,
// half as many again for lines drawn over since the last tidying, and an index of 8 bytes a
// slot, at least two slots a line).
// Past kMaxLines the earliest quarter is forgotten: those lines stay in the picture until its
// pixel density changes, and a drawing at a new density starts from the lines after them.
class LineTrail {
 public:
  static constexpr std::size_t kMaxLines = 500'000;
  static constexpr std::size_t kMaxBytes = std::size_t{28} << 20;

  struct Line {
    float x1, y1, x2, y2;
    std::uint32_t colour;
  };

  // A line on its way in: its ends in the order the trail keeps them, and its hash.
  struct Pending {
    Line line;
    std::uint64_t hash;
  };

  // Adds the line as the latest drawn; its earlier drawing over the same ends is dropped.
  void Add(float x1, float y1, float x2, float y2, std::uint32_t colour) {
    Add(Prepare(x1, y1, x2, y2, colour));
  }
  // The same in two steps: Prepare starts fetching the line's place in the index, so that
  // work done before Add (drawing the line's pixels) hides the wait for memory, which in a
  // long trail is a cache miss a new line.
  Pending Prepare(float x1, float y1, float x2, float y2, std::uint32_t colour) const;
  void Add(const Pending& pending);
  void Clear();

  // The kept lines, earliest first.
  template <typename Draw>
  void ForEach(Draw&& draw) const {
    for (const Line& line : lines_) {
      if (line.colour != kGone) draw(line);
    }
  }
  std::size_t Size() const { return lines_.size() - gone_; }
  // How many distinct lines were forgotten past kMaxLines since the last Clear: the earliest
  // lines of the picture that ForEach no longer gives.
  std::uint64_t Forgotten() const { return forgotten_; }
  // The bytes that the kept lines and their index take.
  std::size_t Bytes() const {
    return lines_.capacity() * sizeof(Line) + slots_.capacity() * sizeof(std::uint64_t);
  }

 private:
  static constexpr std::uint32_t kGone = 0xFFFFFFFFu;  // no colour is this
  static std::uint64_t Hash(const Line& line);
  static bool SameEnds(const Line& a, const Line& b);
  // The slot that holds the line with these ends, or the empty slot where it would go.
  std::size_t Find(const Line& line, std::uint64_t hash) const;
  void Fill(std::size_t slot, std::uint64_t hash, std::size_t index) {
    slots_[slot] = (hash & ~std::uint64_t{0xFFFFFFFF}) | (index + 1);
  }
  // Drops the lines drawn over since, and the earliest ones past the bound; rebuilds the index.
  void Compact();

  std::vector<Line> lines_;      // in drawing order; a dropped one has colour kGone
  std::size_t gone_ = 0;         // how many of lines_ are dropped
  std::uint64_t forgotten_ = 0;  // lines forgotten past the bound since the last Clear
  // Open addressing: 0 for an empty slot, else the high half of the line's hash (so that a
  // search reads a line only when that matches) over 1 + its index into lines_.
  std::vector<std::uint64_t> slots_;
};

}  // namespace tarvelo
