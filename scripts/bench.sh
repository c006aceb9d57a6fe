#!/usr/bin/env bash
# Installs what is missing, builds the benchmark program optimised (-O2, in build-bench) and
# runs it on the offscreen platform, kept on one CPU. Each figure is measured in runs of the
# program and its baseline interleaved, repeated until its 95 % interval is narrow enough (or
# its runs or time are used up), and printed with that interval and its verdict against its
# goal: met (the interval under the goal), MISSED (over it) or not decided; exits non-zero only
# when a goal is missed.
# Usage: scripts/bench.sh [--quick] [start-up | launch | slider | copy | trail | numbers | lines |
#   idle | long-text]...
# TARVELO_BENCH_CPU picks the CPU (by default the last one).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
"$root/scripts/setup.sh" --bench
configure build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_BENCH=ON -DTARVELO_BUILD_TESTS=OFF
cmake --build "$root/build-bench" --target tarvelo_bench

export QT_QPA_PLATFORM=offscreen
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
cpu=${TARVELO_BENCH_CPU:-$(($(nproc) - 1))}
pin=()
command -v taskset >/dev/null && pin=(taskset -c "$cpu")
"${pin[@]}" "$root/build-bench/bench/tarvelo_bench" "$@"
