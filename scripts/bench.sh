#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in Release and runs every one of them; each
# prints its figures beside their floors, measured in the same iterations, and the ratios.
# The Open runs twice: on every processor this shell may use, and on two of them. Start-up and
# a key press to changed pixels are timed on virtual X displays of their own. On a shared machine pin the run to quiet
# processors, for example `taskset -c 2-5 scripts/bench.sh`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
jobs="$(nproc)"
jobs=$((jobs < 6 ? jobs : 6))
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSARINE_TESTS=OFF -DTESSARINE_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$jobs"

for bench in render_bench layout_redraw_bench export_bench qt_present_bench open_bench render_command_bench; do
  QT_QPA_PLATFORM=offscreen "$build/bench/$bench" "$@"
done
# The first two processors this shell may run on.
two="$(python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[:2])))')"
echo "open_bench on processors $two:"
taskset -c "$two" "$build/bench/open_bench" --benchmark_filter=OpenFile "$@"
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/startup_bench" "$@"
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/key_press_bench" "$@"
