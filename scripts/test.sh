#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in an ordinary build with
# warnings as errors (which also builds the benchmark program, without running it), and in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer.
# Last, checks the layout of the code.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" --tests --bench
jobs=$(nproc)

run_build() {  # folder, extra CMake options...
  local folder=$1
  shift
  echo "== build $folder"
  cmake -S "$root" -B "$root/$folder" -G Ninja -DTARVELO_WERROR=ON "$@" >/dev/null
  cmake --build "$root/$folder" -j "$jobs"
  echo "== test $folder"
  (cd "$root/$folder" && ctest --output-on-failure -j "$jobs")
}

run_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_BENCH=ON  # the benchmark is built, not run
ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DTARVELO_SANITIZE=ON

echo "== layout"
cd "$root"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "== all tests passed"
