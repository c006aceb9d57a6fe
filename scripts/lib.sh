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
