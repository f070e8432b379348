#!/usr/bin/env bash
# Builds the desktop program and starts it on a project: the sample
# examples/office-building.prj when no file is given. Without a display
# (neither DISPLAY nor WAYLAND_DISPLAY set) it says so and prints the
# project's schedule with the project tool instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
project=${1:-$root/examples/office-building.prj}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  cmake --build "$root/build" --target velkory
  exec "$root/build/shell/velkory" "$project"
fi
echo "No display (DISPLAY and WAYLAND_DISPLAY are not set): printing the schedule of $project instead."
cmake --build "$root/build" --target prjtool
exec "$root/build/tools/prjtool" recalc "$project"
