#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed number of inputs from a
# fixed seed, so every run of the test suite tries the same inputs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
runs="${TESSARINE_FUZZ_RUNS:-30000}"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DTESSARINE_FUZZ=ON -DTESSARINE_SANITIZE=ON -DTESSARINE_TESTS=OFF >/dev/null
cmake --build "$build" --target settings_fuzz import_check_fuzz -j "$(nproc)"

"$build/bench/fuzz/settings_fuzz" -seed=1 -runs="$runs" -max_len=4096
"$build/bench/fuzz/import_check_fuzz" -seed=1 -runs="$runs" -max_len=256 -use_value_profile=1
echo "fuzz: 2 passed, 0 failed"
