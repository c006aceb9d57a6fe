#!/usr/bin/env bash
# Installs what is missing, builds Tarvelo and opens its window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
"$root/scripts/setup.sh"
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --target tarvelo
exec "$root/build/window/tarvelo" "$@"
