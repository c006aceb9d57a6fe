#!/bin/sh
# Runs the program with the desktop's accessibility bus (AT-SPI) on a session bus of its own
# and checks what a screen reader finds of it (screen_reader.py). Run inside dbus-run-session
# on an X display:  screen_reader.sh PROGRAM
set -eu
here=$(dirname "$0")
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" &
program=$!
trap 'kill $program $launcher 2>/dev/null || true' EXIT
# Debian's python3-pyatspi is the system Python's.
/usr/bin/python3 "$here/screen_reader.py"
