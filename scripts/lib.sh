# shellcheck shell=bash
# Helpers for the scripts in this folder; sourced, not run. Sets root to the project's folder.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# configure FOLDER [CMake options...]: configures the build folder FOLDER (under the project's
# folder) with Ninja. A folder configured before with another generator, or for a copy of the
# project in another place, is configured afresh rather than refused.
configure() {
  local folder="$root/$1"
  shift
  local cache="$folder/CMakeCache.txt"
  if [[ -f "$cache" ]]; then
    local generator source
    generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")
    source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
    if [[ "$generator" != Ninja || "$source" != "$root" ]]; then
      echo "== $folder was configured for $generator in $source; configuring it afresh"
      rm -rf "$cache" "$folder/CMakeFiles"
    fi
  fi
  cmake -S "$root" -B "$folder" -G Ninja "$@" >/dev/null
}

# How many compile jobs the builds of the web page and of the parity driver run at once: one a
# CPU, at most 8.
capped_jobs=$(($(nproc) < 8 ? $(nproc) : 8))

# as_root WHAT COMMAND...: runs COMMAND as root: directly when this is root, else through sudo;
# without sudo it says that WHAT needs root and exits.
as_root() {
  local what=$1
  shift
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "${0##*/}: $what needs root; run this as root or install sudo." >&2
    exit 1
  fi
}

# use_emscripten: readies a build with emscripten and sets emscripten_toolchain to its CMake
# toolchain file. Emscripten's optimiser runs under Node.js and needs Debian's node modules
# (acorn), which a Node.js not installed from Debian does not look for.
use_emscripten() {
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  emscripten_toolchain="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
}

# configure_core: configures build-core, the plain C++ layers alone with warnings as errors,
# where Qt cannot even be found: they must need none of it.
configure_core() {
  configure build-core -DTARVELO_WERROR=ON -DTARVELO_CORE_ONLY=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON --no-warn-unused-cli
}

# project_files PATTERN...: the project's files whose names match a PATTERN ('*.cpp'), each
# relative to the project's folder and ended by a NUL: the ones git knows or, in an unpacked
# source archive, the ones there, build folders and installed packages aside.
project_files() {
  if [[ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" == "$root" ]]; then
    git -C "$root" ls-files -z "$@"
  else
    local names=() pattern
    for pattern in "$@"; do names+=(${names[@]:+-o} -name "$pattern"); done
    (cd "$root" && find . \( -path './build*' -o -path './.*' -o -name node_modules \) -prune -o \
      \( "${names[@]}" \) -type f -print0)
  fi
}
