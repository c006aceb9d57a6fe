#!/usr/bin/env bash
# Builds the web page (scripts/web.sh --build-only, which installs what is missing) and runs its
# benchmark in headless chromium (web/bench/bench.mjs): the page's transfer size, its start-up
# and one slider event, each with its goal, the timed ones as ratios against a floor page
# measured in the same run. Exits non-zero when a goal is missed.
# Usage: scripts/bench-web.sh [--quick] [size | start-up | slider]...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

for argument in "$@"; do
  case "$argument" in
    --quick | size | start-up | slider) ;;
    *)
      echo "bench-web: unknown argument $argument; usage: scripts/bench-web.sh [--quick] [size | start-up | slider]..." >&2
      exit 2
      ;;
  esac
done

"$root/scripts/web.sh" --build-only
exec node "$root/web/bench/bench.mjs" "$@"
