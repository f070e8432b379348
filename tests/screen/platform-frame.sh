#!/usr/bin/env bash
# Shows the platform's test frame on a virtual X server, saves what the
# screen shows as OUT.png and checks that the picture is not blank.
#   usage: platform-frame.sh PROGRAM OUT.png
# Skipped (exit 77) only where xvfb-run is not installed.
set -u
program=$1; out=$2
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: skipped (scripts/install-deps.sh installs it)"
  exit 77
fi
mkdir -p "$(dirname "$out")"
rm -f "$out"
# A server number of our own, so that tests running side by side do not
# race for the same display.
QT_QPA_PLATFORM=xcb xvfb-run -a -n $((200 + $$ % 700)) -s "-screen 0 1024x768x24" "$program" "$out" || exit 1
QT_QPA_PLATFORM=offscreen "$program" --check "$out"
