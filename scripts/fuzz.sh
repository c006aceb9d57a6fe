#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds
# (default 60), starting from a copy of its seed corpus in fuzz/corpus and using its
# dictionary (fuzz/link.dict for fuzz_link, fuzz/number.dict for the number targets). Fails if any target finds a fault; the input that shows it is
# kept in build-fuzz/findings/<target>/ and is replayed with build-fuzz/fuzz/<target> <file>.
# Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [seconds]" >&2
  exit 2
fi
"$root/scripts/setup.sh" --fuzz

build="$root/build-fuzz"
echo "== build $build"
# The plain C++ layers (the link's target runs the form core), no Qt, no tests.
configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTARVELO_FUZZ=ON -DTARVELO_CORE_ONLY=ON -DTARVELO_BUILD_TESTS=OFF -DTARVELO_WERROR=ON \
  -DTARVELO_MODEL_ONLY=OFF
cmake --build "$build" -j "$(nproc)"

symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[[ -x "$symbolizer" ]] && export ASAN_SYMBOLIZER_PATH="$symbolizer"
export UBSAN_OPTIONS=print_stacktrace=1

# The working corpus grows while a target runs; it lives in a temporary folder, never in the
# repository.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=()
for source in "$root"/fuzz/fuzz_*.cpp; do
  target=$(basename "$source" .cpp)
  findings="$build/findings/$target"
  mkdir -p "$work/$target" "$findings"
  cp -r "$root/fuzz/corpus/$target/." "$work/$target/"
  dictionary="$root/fuzz/${target#fuzz_}.dict"
  [[ -f "$dictionary" ]] || dictionary="$root/fuzz/number.dict"
  echo "== fuzz $target for $seconds s"
  if "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -dict="$dictionary" -artifact_prefix="$findings/" -print_final_stats=1 \
    "$work/$target" >"$build/$target.log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units)' "$build/$target.log" || true
  else
    tail -n 60 "$build/$target.log"
    echo "== $target found a fault: see $build/$target.log and $findings/" >&2
    failed+=("$target")
  fi
done

if ((${#failed[@]})); then
  echo "== fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
echo "== fuzzing found nothing"
