#!/usr/bin/env bash
# Builds the program and starts it. Extra arguments go to the program
# (for example a .prj file to open).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target velkory
exec "$root/build/shell/velkory" "$@"
