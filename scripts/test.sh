#!/usr/bin/env bash
# Installs what is missing, builds Tessarine with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (the Qt ones offscreen).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-test"
"$root/scripts/install-deps.sh"

"$root/scripts/check-format.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTESSARINE_SANITIZE=ON \
  -DTESSARINE_WINDOW_TEST_REQUIRED=ON
cmake --build "$build" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# The Debian package, built in Release and checked.
"$root/scripts/check-package.sh"

# The parsers of outside input, fed generated files.
"$root/scripts/fuzz.sh"

# The Windows program, cross-built, and its tests under Wine.
"$root/scripts/test-windows.sh"
