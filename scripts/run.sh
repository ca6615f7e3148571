#!/usr/bin/env bash
# Installs what is missing, builds Tessarine in release mode and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DTESSARINE_TESTS=OFF
cmake --build "$root/build" --target tessarine -j "$(nproc)"
exec "$root/build/app/tessarine"
