#!/usr/bin/env bash
# Installs what is missing, builds the Windows libraries once into build-windows/libs/
# (scripts/windows-libs.sh), cross-builds Tessarine for 64-bit Windows in Release into
# build-windows/release/ and writes build-windows/tessarine-<version>-win64.zip and
# build-windows/tessarine-<version>-win64-setup.exe; its last two lines are their paths.
# With --tests it also builds the tests, which scripts/test-windows.sh runs under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-windows"
build="$out/release"
tests=OFF
if [ "${1:-}" = "--tests" ]; then
  tests=ON
fi
"$root/scripts/install-deps.sh"

prefix="$("$root/scripts/windows-libs.sh" | tail -n 1)"

export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DTESSARINE_WINDOWS_LIBS="$prefix" -DCMAKE_BUILD_TYPE=Release -DTESSARINE_TESTS="$tests" \
  -DTESSARINE_PACKAGE_DIR="$out" \
  >"$out/configure.log" || {
  cat "$out/configure.log" >&2
  exit 1
}
cmake --build "$build"

# The zip and the installer: packaging/windows/ makes them in TESSARINE_PACKAGE_DIR, as the
# target tessarine_windows_packages, when that folder is part of the tree.
version="$(sed -n 's/^project(Tessarine VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
zip_file="$out/tessarine-$version-win64.zip"
setup_file="$out/tessarine-$version-win64-setup.exe"
if ! cmake --build "$build" --target help | grep -q tessarine_windows_packages; then
  echo "windows.sh: packaging/windows/ is not part of this tree: no zip or installer made" >&2
  exit 0
fi
cmake --build "$build" --target tessarine_windows_packages
for made in "$zip_file" "$setup_file"; do
  if [ ! -f "$made" ]; then
    echo "windows.sh: not made: $made" >&2
    exit 1
  fi
done
echo "$zip_file"
echo "$setup_file"
