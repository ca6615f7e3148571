#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in Release and runs every one of them;
# start-up is timed on a virtual X display of its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSARINE_TESTS=OFF -DTESSARINE_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

for bench in render_bench open_bench export_bench qt_present_bench render_command_bench; do
  QT_QPA_PLATFORM=offscreen "$build/bench/$bench" "$@"
done
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/startup_bench" "$@"
