#!/usr/bin/env bash
# Builds the sample project office-building.prj from its description with
# prjtool (built first when needed). Usage: examples/build-sample.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
if [ ! -x "$build/tools/prjtool" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target prjtool
fi
"$build/tools/prjtool" build "$root/examples/office-building.txt" -o "$root/examples/office-building.prj" >/dev/null
echo "wrote examples/office-building.prj"
