#!/usr/bin/env bash
# Installs the Debian packages Tarvelo needs to build, run and test, where any is missing.
# Usage: scripts/setup.sh [--tests] [--package] [--fuzz] [--bench] [--web]
#   --tests    also what the tests need: clang-format, Qt's Wayland plugin, weston, Xvfb with
#              openbox, the desktop themes the window is tried under, and the locale
#              de_DE.UTF-8 (generated)
#   --package  also what building, checking and installing the Debian package needs
#   --fuzz     also clang and its fuzzer runtime, for the fuzz targets
#   --bench    also Google Benchmark and taskset, for the benchmark program
#   --web      also emscripten, for the web page, and the browsers and Node.js packages of
#              its tests (chromium, firefox-esr; puppeteer-core, axe-core, and Prettier and
#              ESLint for the JavaScript's check, from the lock file
#              web/test/package-lock.json, into web/test/node_modules)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev               # Qt 6 Widgets, Gui, Core and Test
  libqt6svg6                 # Qt's SVG image plugin: the build renders the icon with it
  libfast-float-dev          # fast_float, header-only: reading numbers, in every build
  fonts-ipafont-gothic       # glyphs for the program's Japanese message
)
tests=false
web=false
for option in "$@"; do
  case "$option" in
    --tests)
      tests=true
      packages+=(
        clang-format         # the code's layout is checked
        locales              # a comma locale for the number text tests
        qt6-wayland          # the program's start in a Wayland session is tested
        weston               # a Wayland compositor for the window's tests there
        xvfb xauth x11-utils openbox  # a real X display and window manager for the look tests
        qt6-gtk-platformtheme adwaita-qt6 qt6ct  # the desktop themes the look tests try
        fonts-dejavu-core    # the desktop font those tests set
        at-spi2-core python3-pyatspi dbus-daemon  # what a screen reader finds is checked
      )
      ;;
    --package)
      packages+=(
        dpkg-dev file        # cpack -G DEB and its dependencies from the linked libraries
        lintian              # checks the package
        desktop-file-utils   # desktop-file-validate
        appstream            # appstreamcli validate
        man-db groff-base    # the manual page is checked for warnings
        xvfb xauth xdotool   # the installed program is started on a virtual X display
      )
      ;;
    --fuzz)
      packages+=(
        clang                # libFuzzer comes with clang only
        libclang-rt-14-dev   # the fuzzer and sanitizer runtimes of clang 14
        llvm-14              # llvm-symbolizer, for readable stack traces of a finding
      )
      ;;
    --bench)
      packages+=(
        libbenchmark-dev     # Google Benchmark, for the benchmark program
        util-linux           # taskset, to keep the benchmark on one CPU
      )
      ;;
    --web)
      web=true
      packages+=(
        emscripten           # the form core compiled to WebAssembly
        chromium             # the browsers the page's tests run in
        firefox-esr
        fonts-dejavu-core    # the page's font where the system has no other
      )
      # Node.js and npm, where the machine has none of its own.
      command -v node >/dev/null || packages+=(nodejs)
      command -v npm >/dev/null || packages+=(npm)
      ;;
    *)
      echo "setup: unknown option $option; usage: scripts/setup.sh [--tests] [--package] [--fuzz] [--bench] [--web]" >&2
      exit 2
      ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "installed" ]] || missing+=("$package")
done

if ((${#missing[@]})); then
  what="installing the packages ${missing[*]}"
  echo "setup: $what"
  as_root "$what" apt-get update -q
  as_root "$what" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# The tests read and write numbers under a German locale, whose decimal separator is a comma.
if $tests && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  what="generating the locale de_DE.UTF-8 (in /etc/locale.gen)"
  echo "setup: $what"
  as_root "$what" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'de_DE.UTF-8 UTF-8' | as_root "$what" tee -a /etc/locale.gen >/dev/null
  as_root "$what" locale-gen >/dev/null
fi

# The web tests' Node.js packages, exactly as the lock file has them; again when it changes.
if $web; then
  modules="$root/web/test"
  if [[ ! -f "$modules/node_modules/.package-lock.json" ||
        "$modules/package-lock.json" -nt "$modules/node_modules/.package-lock.json" ]]; then
    echo "setup: installing the web tests' Node.js packages (npm ci in web/test)"
    (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
