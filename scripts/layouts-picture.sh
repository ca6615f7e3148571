#!/usr/bin/env bash
# Makes docs/layouts.png from tessarine-render's own output: one generated picture of 64 x 64
# pixels stored as NES tiles (two bit planes a tile, one after the other) and, beside the same
# bytes as 16-bit BGR 5:5:5 colours, each rendered twice: as the six formats read the bytes
# (--bpp 2, --bpp 16) and in their layout (--layout nes, --layout bgr555le). Scaled 3 times
# with ImageMagick so the pixels show.
# Usage: scripts/layouts-picture.sh [PROGRAM]   (default: a Release build in build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/docs/layouts.png"
program="${1:-}"
if [ -z "$program" ]; then
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DTESSARINE_TESTS=OFF >/dev/null
  cmake --build "$root/build" --target tessarine-render -j "$(nproc)" >/dev/null
  program="$root/build/render/tessarine-render"
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/tessarine-layouts-XXXXXX")"
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import math, struct, sys
work = sys.argv[1]
size = 64

def entry(x, y):
    # Rings around the centre, palette entries 1 to 3, and 0 outside.
    r = math.hypot(x - 31.5, y - 31.5)
    return 0 if r > 30 else 1 + int(r / 5) % 3

# NES tiles: 8 x 8, plane 0's 8 rows then plane 1's, bit 7 the left pixel.
nes = bytearray()
for ty in range(size // 8):
    for tx in range(size // 8):
        for plane in (0, 1):
            for row in range(8):
                byte = 0
                for col in range(8):
                    bit = entry(8 * tx + col, 8 * ty + row) >> plane & 1
                    byte |= bit << (7 - col)
                nes.append(byte)
open(f"{work}/nes.bin", "wb").write(nes)

# BGR 5:5:5 little-endian words, in 8 x 8 tiles: a colour wheel.
colours = bytearray()
for ty in range(size // 8):
    for tx in range(size // 8):
        for row in range(8):
            for col in range(8):
                x, y = 8 * tx + col, 8 * ty + row
                angle = math.atan2(y - 31.5, x - 31.5)
                red = int(15.5 + 15.5 * math.cos(angle))
                green = int(15.5 + 15.5 * math.cos(angle - 2.094))
                blue = int(15.5 + 15.5 * math.cos(angle + 2.094))
                colours += struct.pack("<H", red | green << 5 | blue << 10)
open(f"{work}/colours.bin", "wb").write(colours)
PY

render() {
  "$program" --quiet --columns 8 --to end "$@"
}
render --bpp 2 --tile 8x8 "$work/nes.bin" -o "$work/a.png"
render --layout nes "$work/nes.bin" -o "$work/b.png"
render --bpp 16 --tile 8x8 "$work/colours.bin" -o "$work/c.png"
render --layout bgr555le "$work/colours.bin" -o "$work/d.png"
convert "$work/a.png" "$work/b.png" "$work/c.png" "$work/d.png" -scale 300% \
  -bordercolor white -border 6 +append -strip "$out"
echo "$out"
