// Fuzzing the recompute. The input is split at its first three semicolons into the three
// source texts and the text of d (missing ones are empty). A refusal must write nothing and
// come only where the rule refuses; every written text must read back as a finite number,
// the very Round4 result of -d / source.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/number_text.h"
#include "model/recompute.h"
#include "model/round4.h"
#include "tests/number_text_rules.h"

namespace {

using tarvelo::ReadNumber;
using tarvelo::RecomputeOutcome;
using tarvelo::Round4;
namespace rules = tarvelo::rules;

const char* Name(RecomputeOutcome outcome) {
  switch (outcome) {
    case RecomputeOutcome::kWritten:
      return "written";
    case RecomputeOutcome::kZeroProduct:
      return "refused for a zero product";
    case RecomputeOutcome::kOutOfRange:
      return "refused as out of range";
  }
  return "an unknown outcome";
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "\n*** %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::array<std::string_view, 4> texts{};  // the three sources, then d
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t end = rest.find(';');
    texts[i] = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  texts[3] = rest;

  const auto result = tarvelo::Recompute({texts[0], texts[1], texts[2]}, texts[3]);

  // What the rule does with these texts. A zero product refuses, also one that is NaN because
  // an overflowed product met a zero; a value beyond the range of a double, read or computed,
  // refuses too.
  std::array<double, 3> v{};
  double product = 1;
  bool finite = true;
  for (std::size_t i = 0; i < 3; ++i) {
    v[i] = ReadNumber(texts[i]);
    product = product * v[i];
    finite = finite && std::isfinite(v[i]);
  }
  const double d = ReadNumber(texts[3]);
  std::array<double, 3> r{};
  for (std::size_t j = 0; j < 3; ++j) r[j] = Round4((-d) / v[j]);

  RecomputeOutcome expected = RecomputeOutcome::kWritten;
  if (product == 0 || std::isnan(product)) {
    expected = RecomputeOutcome::kZeroProduct;
  } else if (!finite || !std::isfinite(d) || !std::isfinite(r[0]) || !std::isfinite(r[1]) ||
             !std::isfinite(r[2])) {
    expected = RecomputeOutcome::kOutOfRange;
  }
  if (result.outcome != expected) {
    Fail(std::string("the recompute was ") + Name(result.outcome) + ", expected " + Name(expected));
  }

  if (result.outcome != RecomputeOutcome::kWritten) {
    for (const std::string& target : result.targets) {
      if (!target.empty()) Fail("a refused recompute wrote \"" + target + "\"");
    }
    return 0;
  }
  for (std::size_t j = 0; j < 3; ++j) {
    const std::string& target = result.targets[j];
    const double back = ReadNumber(target);
    if (!std::isfinite(back)) Fail("written \"" + target + "\" does not read back finite");
    // Read back to 15 significant digits, and below 10^11 as the very same double.
    if (const std::string wrong = rules::CheckWritten(r[j], target, back); !wrong.empty()) {
      Fail(wrong);
    }
    if (std::fabs(r[j]) < 1e11 &&
        std::bit_cast<std::uint64_t>(back) != std::bit_cast<std::uint64_t>(r[j])) {
      Fail("written \"" + target + "\" does not read back as the rounded result");
    }
  }
  return 0;
}
