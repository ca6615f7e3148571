#!/usr/bin/env python3
"""Writes the program's icon (resources/icon101.ico), its desktop icons
(resources/desktop/tessarine-<size>.png) and About picture (resources/about103.bmp): a 4x4 grid of coloured tiles, each striped like a few bytes
of raw data seen as pixels. The outputs are committed; the build only embeds them.

Run from anywhere: python3 scripts/make_resources.py
"""

import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# One colour per tile, row by row, as (red, green, blue).
TILE_COLOURS = [
    (231, 76, 60), (230, 126, 34), (241, 196, 15), (46, 204, 113),
    (26, 188, 156), (52, 152, 219), (155, 89, 182), (236, 64, 122),
    (149, 165, 166), (39, 174, 96), (41, 128, 185), (142, 68, 173),
    (211, 84, 0), (192, 57, 43), (22, 160, 133), (243, 156, 18),
]
GAP_COLOUR = (28, 32, 44)
BACKGROUND = (16, 18, 26)


def shade(colour, factor):
    return tuple(max(0, min(255, int(round(c * factor)))) for c in colour)


def tile_grid(size, margin, gap):
    """The motif as rows of (r, g, b) or None for transparent, top row first."""
    tile = (size - 2 * margin - 3 * gap) // 4
    grid = 4 * tile + 3 * gap
    start = (size - grid) // 2
    picture = []
    for y in range(size):
        row = []
        for x in range(size):
            gx, gy = x - start, y - start
            if not (0 <= gx < grid and 0 <= gy < grid):
                row.append(None)
                continue
            column, tx = divmod(gx, tile + gap)
            line, ty = divmod(gy, tile + gap)
            if tx >= tile or ty >= tile:
                row.append(GAP_COLOUR)
                continue
            colour = TILE_COLOURS[line * 4 + column]
            if tx == 0 or ty == 0:
                row.append(shade(colour, 1.25))  # lit edge
            elif tx == tile - 1 or ty == tile - 1:
                row.append(shade(colour, 0.6))  # shadowed edge
            elif (tx + 2 * ty) % 4 < 2:
                row.append(colour)
            else:
                row.append(shade(colour, 0.82))
        picture.append(row)
    return picture


def icon_image(size):
    """One icon image: header (height doubled), 256-entry palette, 8-bit pixels, AND mask."""
    picture = tile_grid(size, 1, 2)
    palette = [(0, 0, 0)]  # index 0 under the transparent pixels
    index_of = {}
    for row in picture:
        for colour in row:
            if colour is not None and colour not in index_of:
                index_of[colour] = len(palette)
                palette.append(colour)
    assert len(palette) <= 256
    palette += [(0, 0, 0)] * (256 - len(palette))

    pixel_stride = (size + 3) // 4 * 4
    mask_stride = (size + 31) // 32 * 4
    pixels = bytearray()
    mask = bytearray()
    for row in reversed(picture):  # bottom-up
        line = bytearray(0 if c is None else index_of[c] for c in row)
        pixels += line + bytes(pixel_stride - len(line))
        bits = bytearray(mask_stride)
        for x, colour in enumerate(row):
            if colour is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits

    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 8, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    colours = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    return header + colours + bytes(pixels) + bytes(mask)


def icon_file(sizes):
    images = [icon_image(size) for size in sizes]
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        # A colour count of 0 stands for 256 colours.
        data += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 8, len(image), offset)
        offset += len(image)
    return data + b''.join(images)


def bitmap_file(size):
    picture = tile_grid(size, 4, 4)
    stride = (size * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(picture):  # bottom-up
        line = bytearray()
        for colour in row:
            r, g, b = BACKGROUND if colour is None else colour
            line += bytes((b, g, r))
        pixels += line + bytes(stride - len(line))
    info = struct.pack('<IiiHHIIiiII', 40, size, size, 1, 24, 0, len(pixels), 2834, 2834, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def png_file(size):
    """The icon's motif as an RGBA PNG for the desktop, transparent around the grid."""
    picture = tile_grid(size, 1, 2)
    raw = bytearray()
    for row in picture:
        raw.append(0)  # no filter
        for colour in row:
            raw += bytes((0, 0, 0, 0)) if colour is None else bytes(colour) + b'\xff'

    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def write(name, data):
    path = os.path.join(ROOT, 'resources', name)
    with open(path, 'wb') as out:
        out.write(data)
    print(f'{path}: {len(data)} bytes')


if __name__ == '__main__':
    write('icon101.ico', icon_file([32, 48]))
    write('about103.bmp', bitmap_file(96))
    for size in (32, 48, 128):
        write(f'desktop/tessarine-{size}.png', png_file(size))
