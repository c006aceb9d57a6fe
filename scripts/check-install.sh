#!/usr/bin/env bash
# Checks Tarvelo as it is installed, in three steps:
#  1. installs a build into a temporary folder and validates what is there: the desktop file,
#     the AppStream metadata and the manual page;
#  2. builds the Debian package (scripts/package.sh) and checks it with lintian;
#  3. installs the package with apt-get, checks that the installed program answers --version
#     and starts and keeps running (offscreen and on a virtual X display), then removes it.
# Step 3 changes the machine's installed packages, so it needs root (or sudo).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

deb=$("$root/scripts/package.sh" | tail -n 1)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build-package/CMakeCache.txt")
id=io.github.tarvelo.Tarvelo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "check-install: $*" >&2
  exit 1
}

# quiet COMMAND...: runs COMMAND, which must succeed and print nothing on standard error.
quiet() {
  "$@" 2>"$work/stderr" || fail "$* failed: $(cat "$work/stderr")"
  [[ ! -s "$work/stderr" ]] || fail "$* warned: $(cat "$work/stderr")"
}

echo "== installed tree"
cmake --install "$root/build-package" --prefix "$work/usr" >/dev/null
for file in bin/tarvelo share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/man/man1/tarvelo.1.gz \
  share/doc/tarvelo/copyright share/doc/tarvelo/changelog.gz; do
  [[ -f "$work/usr/$file" ]] || fail "cmake --install did not install $file"
done
desktop-file-validate "$work/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$work/usr/share/metainfo/$id.metainfo.xml"
zcat "$work/usr/share/man/man1/tarvelo.1.gz" >"$work/tarvelo.1"
quiet groff -ww -man -z "$work/tarvelo.1"
LC_ALL=C.UTF-8 MANWIDTH=80 quiet man --warnings -l "$work/tarvelo.1" >/dev/null
[[ $("$work/usr/bin/tarvelo" --version) == "Tarvelo $version" ]] ||
  fail "the installed tree's tarvelo --version does not say Tarvelo $version"

echo "== package $(basename "$deb")"
[[ $(basename "$deb") == "tarvelo_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "unexpected package name $deb"
lintian --fail-on error,warning "$deb"

echo "== installing the package"
export DEBIAN_FRONTEND=noninteractive
as_root "installing the package" apt-get install -y -q "$deb" >/dev/null
trap 'as_root "removing the package" apt-get remove -y -q tarvelo >/dev/null; rm -rf "$work"' EXIT
program=$(command -v tarvelo) || fail "tarvelo is not on the PATH after installing"
[[ $(tarvelo --version) == "Tarvelo $version" ]] || fail "tarvelo --version is not Tarvelo $version"
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM tarvelo 2>&1) && status=0 || status=$?
[[ $status -eq 1 && "$message" == *"xvfb-run -a tarvelo"* ]] ||
  fail "without a display, tarvelo said (status $status): $message"

# still_running SECONDS PID: the program is still running after SECONDS.
still_running() {
  sleep "$1"
  kill -0 "$2" 2>/dev/null
}

echo "== starting $program offscreen"
QT_QPA_PLATFORM=offscreen "$program" &
pid=$!
still_running 3 "$pid" || fail "the installed program did not keep running offscreen"
kill "$pid"
wait "$pid" || true

echo "== starting $program on a virtual X display"
# The window's class must be the launcher's StartupWMClass, so the desktop joins the two.
class=$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$id.desktop")
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM xvfb-run -a bash -c '
  set -o pipefail
  "$1" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --class "^$2\$" | head -n 1) || exit 3
  [[ -n $window ]] || exit 3
  [[ $(xdotool getwindowname "$window") == Tarvelo ]] || exit 4
  sleep 3
  kill -0 "$pid" || exit 5
  kill "$pid"
' check "$program" "$class" || fail "the installed program did not show its window on X (status $?)"

echo "== removing the package"
as_root "removing the package" apt-get remove -y -q tarvelo >/dev/null
trap 'rm -rf "$work"' EXIT
[[ ! -e "$program" ]] || fail "$program is still there after removing the package"
echo "== the installed program checks out"
