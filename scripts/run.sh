#!/usr/bin/env bash
# Builds the project tool and schedules a project with it, printing the
# result: the sample project examples/office-building.prj when no file is
# given. (The desktop program takes over this command once it is complete.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target prjtool
exec "$root/build/tools/prjtool" recalc "${1:-$root/examples/office-building.prj}"
