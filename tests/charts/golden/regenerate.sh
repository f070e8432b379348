#!/bin/sh
# Writes the bar chart's golden picture (gant-print.png), that of the
# printed work table (work-table-print.png) and that of the first page the
# bar-chart frame prints (gant-frame-first-page.png) anew from what they
# draw now.
# Run it only after a change of the drawing that is meant, and look at the
# pictures before committing them.
# Usage: tests/charts/golden/regenerate.sh [build folder]   (default: build)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../../build}
VELKORY_UPDATE_GOLDEN=1 QT_QPA_PLATFORM=offscreen "$build/tests/velkory_charts_tests" --gtest_filter='GantGolden.*:WorkTableGolden*:GantSheetTest.TheFirstPrintedPage*'
