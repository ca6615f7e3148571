#!/usr/bin/env bash
# Cross-builds Tessarine and its tests for Windows (scripts/windows.sh --tests, which also
# installs mingw-w64, Wine and NSIS when missing and writes the zip and the installer) and runs
# the tests under Wine through ctest, in a Wine prefix inside the build folder whose server is
# kept running from the first test to the last.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-windows/release"

export WINEPREFIX="$build/wine-prefix"
export WINEDEBUG=-all
# No offer to install Mono or Gecko, which the tests do not need.
export WINEDLLOVERRIDES="mscoree,mshtml="
# A persistent server outlives the script only until it is told to go.
stop_server() {
  wineserver -k 2>/dev/null || true
}
trap stop_server EXIT

# The prefix first: the build lists each test executable's cases through Wine.
mkdir -p "$build"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$root/scripts/install-deps.sh"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
wineserver -p

"$root/scripts/windows.sh" --tests

ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
