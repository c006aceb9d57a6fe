#!/usr/bin/env bash
# Builds Tarvelo's web page into build-web/site/ and serves it on http://127.0.0.1:8000/.
# Usage: scripts/web.sh [--port N] [--build-only]
#   --port N      serve on port N (0 picks a free one)
#   --build-only  build the site and stop; the folder can be put on any static host
# Installs what is missing first (scripts/setup.sh --web). The page needs to be served over
# HTTP: opened as a file, a browser does not load its WebAssembly.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

port=8000
serve=true
while (($#)); do
  case "$1" in
    --port)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+$ ]] || { echo "web: --port needs a number" >&2; exit 2; }
      port=$2
      shift
      ;;
    --port=*) port=${1#--port=} ;;
    --build-only) serve=false ;;
    *)
      echo "web: unknown option $1; usage: scripts/web.sh [--port N] [--build-only]" >&2
      exit 2
      ;;
  esac
  shift
done

"$root/scripts/setup.sh" --web

# Emscripten's optimiser runs under node and needs Debian's node modules, which a node that
# is not Debian's own does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emscripten=$(dirname "$(readlink -f "$(command -v emcc)")")

echo "== build build-web/core (WebAssembly)"
configure build-web/core -DTARVELO_WEB=ON -DTARVELO_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$emscripten/cmake/Modules/Platform/Emscripten.cmake"
cmake --build "$root/build-web/core" -j "$(($(nproc) < 8 ? $(nproc) : 8))"

# The icons as PNG files, for the systems that take no SVG icon: rendered from the SVG by a
# native build of the icon tool, as the desktop program's icon is.
echo "== build build-web/icons (the icon as PNG files)"
configure build-web/icons -DTARVELO_WEB_ICONS=ON -DTARVELO_WERROR=ON -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build-web/icons" -j "$(($(nproc) < 8 ? $(nproc) : 8))"
icons="$root/build-web/icons/web-icons"

# The site: the page's own files, the core and the icons; nothing else. Every file but the page
# and the service worker carries the digest of its contents in its name (web/site.mjs), and the
# worker's cache is named by the site's version.
site="$root/build-web/site"
w="$root/web"
version=$(node "$w/site.mjs" "$site" "$w"/{index.html,tarvelo.css,boot.js,load-core.js,update.js} \
  "$w"/{tarvelo,core,acts,controls,dom,focus,scrollbar,fit_text,picture,layout,share}.js \
  "$w/manifest.webmanifest" "$w/sw.js" "$root"/build-web/core/web/tarvelo-core.wasm \
  "tarvelo.svg=$root/data/io.github.tarvelo.Tarvelo.svg" \
  "tarvelo-192.png=$icons/192.png" "tarvelo-512.png=$icons/512.png" \
  "tarvelo-512-maskable.png=$icons/512-maskable.png")
echo "== site in $site (version $version):"
(cd "$site" && ls -l | tail -n +2 | awk '{printf "   %8d  %s\n", $5, $9}')

if $serve; then
  exec node "$root/web/serve.mjs" "$site" --port "$port"
fi
