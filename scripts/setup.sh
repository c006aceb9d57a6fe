#!/usr/bin/env bash
# Installs the Debian packages Tarvelo needs to build, run and test, where any is missing.
# Usage: scripts/setup.sh [--tests] [--bench]
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev               # Qt 6 Widgets, Gui, Core and Test
  fonts-ipafont-gothic       # glyphs for the program's Japanese message
)
tests=false bench=false
for option in "$@"; do
  case $option in
    --tests) tests=true ;;
    --bench) bench=true ;;
    *) echo "setup: unknown option $option" >&2; exit 2 ;;
  esac
done
if $bench; then
  packages+=(
    libbenchmark-dev         # Google Benchmark, for the benchmark program
    util-linux               # taskset, to keep the benchmark on one CPU
  )
fi
if $tests; then
  packages+=(
    clang-format             # the code's layout is checked
    locales                  # a comma locale for the number text tests
  )
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "installed" ]] || missing+=("$package")
done

as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "setup: installing ${missing[*]} needs root; run this as root or install sudo." >&2
    exit 1
  fi
}

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    "${missing[@]}"
fi

# The tests read and write numbers under a German locale, whose decimal separator is a comma.
if $tests && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "setup: generating the locale de_DE.UTF-8"
  as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi
