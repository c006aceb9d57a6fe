#!/usr/bin/env bash
# Builds the web page (scripts/web.sh --build-only, which installs what is missing) and runs its
# benchmark in headless chromium (web/bench/bench.mjs): the page's transfer size, its start-up,
# one slider event and the event with its frame on three screens, each with its goal, the timed
# ones as ratios against a floor page from rounds repeated until their 95 % interval is narrow
# enough, each judged met, MISSED or not decided by that interval. Exits non-zero only when a
# goal is missed.
# Usage: scripts/bench-web.sh [--quick] [size | start-up | slider | frame]...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

for argument in "$@"; do
  case "$argument" in
    --quick | size | start-up | slider | frame) ;;
    *)
      echo "bench-web: unknown argument $argument; usage: scripts/bench-web.sh [--quick] [size | start-up | slider | frame]..." >&2
      exit 2
      ;;
  esac
done

"$root/scripts/web.sh" --build-only
exec node "$root/web/bench/bench.mjs" "$@"
