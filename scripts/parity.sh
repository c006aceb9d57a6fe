#!/usr/bin/env bash
# Numbers the same on every build: builds the parity driver (tests/parity) natively, in
# build-core, and to WebAssembly with emscripten, in build-wasm; runs both on the same inputs
# and requires byte-identical output. The inputs: the worked examples
# (tests/parity/examples.txt), every string of the parse-number-f64 data (tests/data), and
# COUNT seeded random lines of texts, values, recomputes, scenes and acts on the form
# (20000 unless given; TARVELO_PARITY_SEED picks another seed).
# Usage: scripts/parity.sh [COUNT]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
"$root/scripts/setup.sh" --web
count=${1:-20000}
seed=${TARVELO_PARITY_SEED:-20261223}
use_emscripten

echo "== build build-core (parity driver, native)"
configure_core
cmake --build "$root/build-core" -j "$capped_jobs" --target parity_driver

echo "== build build-wasm (parity driver, WebAssembly)"
configure build-wasm -DTARVELO_WERROR=ON -DTARVELO_CORE_ONLY=ON -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$emscripten_toolchain"
cmake --build "$root/build-wasm" -j "$capped_jobs" --target parity_driver

native=("$root/build-core/tests/parity/parity_driver")
wasm=(node "$root/build-wasm/tests/parity/run_wasm.js")
work="$root/build-wasm/parity"
mkdir -p "$work"
{
  cat "$root/tests/parity/examples.txt"
  cat "$root"/tests/data/parse-number-f64/*.txt | awk '{ print "read " $2 }'
  "${native[@]}" --generate "$seed" "$count"
} >"$work/inputs.txt"

echo "== run both on $(wc -l <"$work/inputs.txt") input lines (seed $seed)"
"${native[@]}" <"$work/inputs.txt" >"$work/native.txt"
"${wasm[@]}" <"$work/inputs.txt" >"$work/wasm.txt"
if ! cmp -s "$work/native.txt" "$work/wasm.txt"; then
  echo "parity: the native and the WebAssembly build differ ($work/native.txt, $work/wasm.txt):" >&2
  { diff "$work/native.txt" "$work/wasm.txt" || true; } | head -20 | cut -c1-400 >&2
  exit 1
fi
echo "== parity: $(wc -l <"$work/native.txt") result lines, byte for byte the same"
