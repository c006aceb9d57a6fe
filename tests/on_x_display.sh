#!/usr/bin/env bash
# Runs a program on a virtual X display of its own with a window manager, as on a desktop:
#   on_x_display.sh WIDTHxHEIGHT PROGRAM [ARGUMENTS...]
# The display gets a free number from the server itself, so that runs side by side do not
# meet. The program's exit status is this script's.
set -euo pipefail
screen=$1
shift
work=$(mktemp -d)
cleanup() {
  [[ -n ${manager:-} ]] && kill "$manager" 2>/dev/null || true
  [[ -n ${server:-} ]] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
[[ -s "$work/display" ]] || { cat "$work/server.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
openbox >"$work/manager.log" 2>&1 &
manager=$!
# The window manager has taken the screen once it has set its own property on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
"$@"
