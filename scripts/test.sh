#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in an ordinary build with
# warnings as errors (which also builds the benchmark program, without running it), and in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer. Then builds the plain C++ layers
# alone, without Qt, and compares them with their WebAssembly build (scripts/parity.sh). Then
# builds the web page (scripts/web.sh) and runs its tests in headless chromium and firefox-esr.
# Last, checks the layout of the code: the C++ with clang-format, the JavaScript with Prettier,
# and the JavaScript with ESLint.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
"$root/scripts/setup.sh" --tests --bench
jobs=$(nproc)

run_build() {  # folder, extra CMake options...
  local folder=$1
  shift
  echo "== build $folder"
  configure "$folder" -DTARVELO_WERROR=ON "$@"
  cmake --build "$root/$folder" -j "$jobs"
  echo "== test $folder"
  (cd "$root/$folder" && ctest --output-on-failure -j "$jobs")
}

run_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_BENCH=ON  # the benchmark is built, not run
# What the system's libraries keep to the end is not the program's leak (tests/lsan.supp).
ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
  run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DTARVELO_SANITIZE=ON

# The plain C++ layers alone, where Qt cannot even be found: they must need none of it.
echo "== build build-core (no Qt)"
configure_core
cmake --build "$root/build-core" -j "$jobs"

# The same plain layers compiled to WebAssembly must give the native build's results byte for
# byte (the parity driver on the same inputs in both).
"$root/scripts/parity.sh"

# The web page, built as scripts/web.sh builds it, and its tests in both browsers.
"$root/scripts/web.sh" --build-only
echo "== browser tests"
(cd "$root/web/test" && node --test ./*.test.mjs)

echo "== layout"
cd "$root"
project_files '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror
# The JavaScript's tools, at the lock file's versions (web/test/package-lock.json), installed
# with the browser tests' packages by scripts/setup.sh --web.
node_tools="$root/web/test/node_modules/.bin"
project_files '*.js' '*.mjs' | xargs -0 -r "$node_tools/prettier" --check --log-level warn
echo "== lint"
project_files '*.js' '*.mjs' | xargs -0 -r "$node_tools/eslint" -c web/test/eslint.config.mjs
echo "== all tests passed"
