#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tarvelo {

// Shown when the three source values multiply to zero. It says that a value cannot be
// entered as exactly zero: the plane would then be a reference plane or parallel to an axis.
inline constexpr std::string_view kZeroProductMessage =
    "値が純粋な０を入力することはできません。"
    "この場合対象平面は任意の基準面かあるいは各軸の各々に平行な平面を定義します。";

// Shown when a value read or computed lies beyond the range of a double.
inline constexpr std::string_view kOutOfRangeMessage =
    "A value is too large to compute with. Nothing was converted.";

enum class RecomputeOutcome {
  kWritten,      // the three target texts are in `targets`
  kZeroProduct,  // refused: show kZeroProductMessage, write nothing
  kOutOfRange,   // refused: show kOutOfRangeMessage, write nothing
};

struct RecomputeResult {
  RecomputeOutcome outcome;
  std::array<std::string, 3> targets;  // written texts, only for kWritten
};

// The plane a*x + b*y + c*z + d = 0 meets the axes at -d/a, -d/b, -d/c, and the same rule
// gives the coefficients back from the cross points: target = Round4(-d / source), written
// as text. `sources` are the texts of a, b, c (or of alpha, beta, gamma), `d` the text of the
// constant term, which is never changed. The product ((1 * v0) * v1) * v2 of the source
// values decides: a zero product (a zero or unreadable source, or an underflow) is refused.
RecomputeResult Recompute(const std::array<std::string_view, 3>& sources, std::string_view d);

}  // namespace tarvelo
