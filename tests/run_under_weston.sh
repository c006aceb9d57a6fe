#!/bin/sh
# Runs a command under a Wayland compositor of its own: weston's headless backend, with a
# runtime folder and socket of its own, stopped when the command ends. The command's exit
# status is this script's.
# Usage: run_under_weston.sh COMMAND [ARGUMENT...]
# The output is 1920 by 1440 pixels at scale 1, or as WESTON_OUTPUT=WIDTHxHEIGHTxSCALE says
# (its width and height in the compositor's pixels).
set -eu
output=${WESTON_OUTPUT:-1920x1440x1}
width=${output%%x*}
rest=${output#*x}
height=${rest%%x*}
scale=${rest#*x}
runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=tarvelo-test
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=$socket \
  --width="$width" --height="$height" --scale="$scale" --use-pixman --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston=$!
trap 'kill $weston 2>/dev/null || true; wait $weston 2>/dev/null || true; rm -rf "$runtime"' EXIT
tries=0
until [ -S "$runtime/$socket" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 100 ] || ! kill -0 $weston 2>/dev/null; then
    echo "run_under_weston: weston did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
  fi
  sleep 0.1
done
status=0
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@" ||
  status=$?
exit $status
