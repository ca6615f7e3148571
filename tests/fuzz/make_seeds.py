#!/usr/bin/env python3
"""Writes the committed seed corpus of every fuzz target into tests/fuzz/corpus/<target>/.

Each seed is small and stands for one kind of input the target must take: real settings
files and broken ones, bitmap headers that pass and that fail each test, palette files of
the one accepted length and near it, and view inputs for every pixel format and movement.
Run it again after changing a seed here; libFuzzer adds nothing to these folders itself.
"""
import pathlib
import struct

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    (folder / name).write_bytes(data)


def pattern(count, seed=1):
    out = bytearray()
    state = seed
    for _ in range(count):
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        out.append(state >> 24)
    return bytes(out)


# --- settings_fuzz: the settings file ---------------------------------------------------------

def settings(tile="", palette="", bitmap="", bpp=4, width=640, height=480, auto=255,
             columns=1, rows=1):
    return ("[GeneralSection]\nTilePath=%s\nPalettePath=%s\nBitmapPath=%s\n\n"
            "[VisualsSection]\nDefaultBPPMode=%s\nDefaultTileWidth=%s\nDefaultTileHeight=%s\n"
            "AutoAdjustColumns=%s\nDefaultNumberOfColumns=%s\nDefaultNumberOfRows=%s\n"
            % (tile, palette, bitmap, bpp, width, height, auto, columns, rows))


def settings_seeds():
    write("settings_fuzz", "first_run.ini", settings(tile="/home/user/dumps/"))
    write("settings_fuzz", "tiles_8x8_8bpp_manual_columns.ini",
          settings(bpp=8, width=8, height=8, auto=0, columns=100, rows=60))
    write("settings_fuzz", "tiles_8x1_24bpp.ini", settings(bpp=24, width=8, height=1, rows=480))
    write("settings_fuzz", "tiles_3x1_1bpp.ini", settings(bpp=1, width=3, height=1))
    write("settings_fuzz", "tiles_12x3_2bpp.ini", settings(bpp=2, width=12, height=3, auto=1))
    write("settings_fuzz", "mode_3_past_the_view.ini", settings(bpp=3, width=641, height=481))
    write("settings_fuzz", "values_out_of_range.ini",
          settings(bpp=260, width=0, height=65536, auto=-1, columns=300, rows=-5))
    write("settings_fuzz", "mode_12_and_zero_height.ini", settings(bpp=12, height=0, columns=0))
    write("settings_fuzz", "odd_layout.ini",
          "; written by hand\r\n[visualssection]\r\n  defaultbppmode = 16 ; trailing\r\n"
          "DefaultTileWidth=+24x\r\nDefaultTileWidth=32\r\n# comment\r\n"
          "DefaultTileHeight=\r\nAutoAdjustColumns=0\r\n[GeneralSection]\r\n"
          "TilePath = /with spaces/ \r\nnot a key line\r\n[Other]\r\nKey=Value\r\n; closing")
    write("settings_fuzz", "long_paths.ini",
          settings(tile="/" + "t" * 300 + "/", palette="/" + "p" * 258 + "/",
                   bitmap="/b\x7f\xff/"))
    write("settings_fuzz", "nul_inside.ini",
          "[VisualsSection]\nDefaultBPPMode=8\n\0DefaultTileWidth=16\n")


# --- import_check_fuzz: the file chosen for Import Bitmap --------------------------------------

def bitmap(width, height, bit_count, compression=0, info_size=40, pixels=b"", colours=0,
           extra=b"", size=None):
    info = struct.pack("<IiiHHIIiiII", info_size, width, height, 1, bit_count, compression,
                       len(pixels), 0, 0, colours, 0)
    body = info + b"\0" * (4 * colours) + pixels
    total = 14 + len(body) if size is None else size
    head = struct.pack("<2sIHHI", b"BM", total, 0, 0, 14 + 40 + 4 * colours)
    return head + body + extra


def import_seeds():
    one_bit = b"".join(bytes([row, 0, 0, 0]) for row in pattern(8))
    write("import_check_fuzz", "export_8x8_1bpp.bmp",
          bitmap(8, -8, 1, pixels=one_bit, colours=2))
    write("import_check_fuzz", "valid_2x2_32bpp.bmp", bitmap(2, 2, 32, pixels=pattern(16)))
    write("import_check_fuzz", "byte_appended.bmp",
          bitmap(2, 2, 24, pixels=pattern(16), extra=b"\0", size=14 + 40 + 16))
    write("import_check_fuzz", "info_header_108.bmp",
          bitmap(1, 1, 24, info_size=108, pixels=pattern(4)))
    write("import_check_fuzz", "core_header_12.bmp", b"BM" + struct.pack("<IHHI", 26, 0, 0, 26)
          + struct.pack("<IHHHH", 12, 0, 0, 1, 24))
    write("import_check_fuzz", "bit_fields_16bpp.bmp",
          bitmap(2, 1, 16, compression=3, pixels=pattern(4)))
    write("import_check_fuzz", "rle8.bmp", bitmap(4, 1, 8, compression=1, pixels=b"\x04\x01\0\1"))
    write("import_check_fuzz", "not_a_bitmap.zip", b"PK\x03\x04" + pattern(30))
    write("import_check_fuzz", "one_byte.bin", b"B")
    write("import_check_fuzz", "bm_14_bytes.bin", b"BM" + struct.pack("<IHHI", 14, 0, 0, 0))


# --- palette_fuzz: the file chosen for Load Palette --------------------------------------------

def palette_seeds():
    write("palette_fuzz", "ramp.act", bytes(range(256)) * 3)
    write("palette_fuzz", "all_ff.act", b"\xff" * 768)
    write("palette_fuzz", "colours.act", pattern(768))
    write("palette_fuzz", "short_767.act", pattern(767))
    write("palette_fuzz", "long_769.act", pattern(769))
    write("palette_fuzz", "trailer_772.act", pattern(768) + b"\0\1\0\0")


# --- palette_formats_fuzz: palette files for tessarine-render's --palette ------------------

def palette_formats_seeds():
    target = "palette_formats_fuzz"
    write(target, "table.act", bytes(range(256)) * 3)
    write(target, "jasc.pal", "JASC-PAL\r\n0100\r\n3\r\n0 0 0\r\n255 128 1\r\n9 9 9\r\n")
    write(target, "jasc_bad.pal", "JASC-PAL\n0100\n2\n1 2 300\n")
    write(target, "gimp.gpl", "GIMP Palette\nName: x\nColumns: 2\n# c\n  1   2   3\tone\n4 5 6\n")
    entries = b"".join(bytes([i, 255 - i, i // 2, 0]) for i in range(16))
    data = b"data" + struct.pack("<I", 4 + len(entries)) + b"\x00\x03" + struct.pack("<H", 16)
    body = b"PAL " + b"INFO" + struct.pack("<I", 1) + b"x\0" + data + entries
    write(target, "riff.pal", b"RIFF" + struct.pack("<I", len(body)) + body)
    write(target, "riff_cut.pal", (b"RIFF" + struct.pack("<I", len(body)) + body)[:40])


# --- view_fuzz: a view state, events and the data ----------------------------------------------

# Event bytes: a key by its index in the key table, or a wheel turn from 0xC0 on.
KEYS = ["PageUp", "PageDown", "End", "Home", "Left", "Up", "Right", "Down", "1", "2", "3", "4",
        "5", "6", "A", "I", "J", "K", "L", "Q", "W", "Add", "Subtract", "Other"]


def key(name):
    return KEYS.index(name)


def wheel(state="none", toward_end=False, button=False, outside=False, zero=False):
    states = {"none": 0, "shift": 1, "ctrl": 2, "ctrl+shift": 3}
    return (0xC0 | states[state] | (4 if toward_end else 0) | (8 if button else 0)
            | (16 if outside else 0) | (32 if zero else 0))


def view(bpp, width, height, columns=1, desired=1, auto=1, offset=0, rows=1, events=(),
         data=b"", no_file=False):
    assert len(events) <= 15
    flags = len(events) | (16 if no_file else 0)
    head = struct.pack("<BHHBBBIHB", bpp, width, height, columns, desired, auto, offset, rows,
                       flags)
    return head + bytes(events) + data


def view_seeds():
    for bpp in (1, 2, 4, 8, 16, 24):
        write("view_fuzz", "mode_%d_tiles_8x8.bin" % bpp, view(bpp, 8, 8, data=pattern(700, bpp)))
    write("view_fuzz", "default_view.bin", view(4, 640, 480, data=pattern(1000)))
    write("view_fuzz", "mode_3.bin", view(3, 16, 16, data=pattern(300)))
    write("view_fuzz", "odd_widths_1bpp_12.bin", view(1, 12, 3, data=pattern(200)))
    write("view_fuzz", "odd_widths_4bpp_3.bin", view(4, 3, 2, data=pattern(200)))
    write("view_fuzz", "odd_widths_2bpp_6.bin", view(2, 6, 2, data=pattern(200)))
    # A byte a tile, each line its first two pixels: the export once took all four.
    write("view_fuzz", "odd_widths_2bpp_2x2.bin", view(2, 2, 2, data=pattern(332)))
    write("view_fuzz", "rows_of_one_pixel_24bpp.bin", view(24, 8, 1, data=pattern(4000)))
    write("view_fuzz", "columns_by_hand.bin",
          view(8, 64, 8, auto=0, desired=10, data=pattern(900),
               events=[key("Q"), key("W"), key("L"), key("Down"), key("End"), key("A"),
                       key("A"), key("W")]))
    write("view_fuzz", "no_columns.bin",
          view(8, 8, 8, auto=0, desired=0, columns=0, data=pattern(64),
               events=[key("Q"), key("Down"), key("PageDown"), key("End"), key("W")]))
    write("view_fuzz", "offset_at_the_top.bin",
          view(8, 8, 8, offset=0xFFFFFFF0, data=pattern(100),
               events=[key("PageDown"), key("Right"), key("Add"), wheel(toward_end=True),
                       wheel("shift", toward_end=True), key("PageUp")]))
    write("view_fuzz", "wheel_steps.bin",
          view(4, 16, 16, data=pattern(5000),
               events=[wheel(toward_end=True), wheel("ctrl", toward_end=True),
                       wheel("shift", toward_end=True), wheel("ctrl+shift", toward_end=True),
                       wheel("ctrl", toward_end=True, button=True), wheel(), wheel("ctrl"),
                       wheel("shift"), wheel(outside=True), wheel(zero=True)]))
    write("view_fuzz", "keys_before_first_redraw.bin",
          view(16, 8, 8, columns=255, rows=65535, no_file=True,
               events=[key("PageDown"), key("End"), wheel(toward_end=True), key("Other")]))
    write("view_fuzz", "zero_sizes.bin",
          view(0, 0, 0, data=pattern(50),
               events=[key("L"), key("K"), key("J"), key("I"), key("W"), key("1")]))
    write("view_fuzz", "narrow_tiles.bin", view(8, 1, 2, auto=1, data=pattern(600)))
    write("view_fuzz", "tiles_past_the_view.bin",
          view(24, 65535, 65535, data=pattern(64), events=[key("J"), key("I")]))
    write("view_fuzz", "every_format_key.bin",
          view(4, 32, 32, data=pattern(3000),
               events=[key(k) for k in ("1", "2", "3", "4", "5", "6", "Home", "Left", "Up",
                                        "Subtract", "K", "I")]))
    write("view_fuzz", "empty_file_loaded.bin", view(8, 8, 8))


# --- the stream decoders' targets: streams written by hand from the formats' descriptions ----

def bios_header(type_byte, size, wide=False):
    if wide or size > 0xFFFFFF:
        return bytes([type_byte, 0, 0, 0]) + struct.pack("<I", size)
    return bytes([type_byte]) + struct.pack("<I", size)[:3]


def stream_seeds():
    # Three literals, then 7 bytes from 3 back, over what it writes.
    lz10 = bios_header(0x10, 10) + b"\x10ABC\x40\x02"
    write("lz10_fuzz", "overlapping_copy.lz", lz10)
    write("lz10_fuzz", "wide_size.lz", bios_header(0x10, 4, True) + b"\x00wide")
    write("lz10_fuzz", "refers_before_start.lz", bios_header(0x10, 8) + b"\x80\x30\x00")
    write("lz10_fuzz", "far_reference.lz",
          bios_header(0x10, 4114) + b"\x00" + pattern(8) + b"\x80\xff\xff")
    # A literal, then references of the three forms.
    lz11 = bios_header(0x11, 326) + b"\x70x\x40\x00\x00\x30\x00\x10\x01\xb0\x00"
    write("lz11_fuzz", "three_forms.lz", lz11)
    write("lz11_fuzz", "longest.lz", bios_header(0x11, 65809) + b"\x40x\x1f\xff\xf0\x00")
    write("lz11_fuzz", "cut.lz", lz11[:-3])
    write("rle_fuzz", "run_and_literals.rle", bios_header(0x30, 8) + b"\x82A\x02BCD")
    write("rle_fuzz", "longest.rle",
          bios_header(0x30, 258) + b"\xffZ\x7f" + pattern(128))
    write("rle_fuzz", "wide_size.rle", bios_header(0x30, 3, True) + b"\x80Q")
    # "Huff" in 6 bits: root.0 the data f, root.1 a node of H and u.
    huff8 = bios_header(0x28, 4) + b"\x03\x80f\xc0Hu\x00\x00" + b"\x00\x00\x00\xb0"
    write("huff8_fuzz", "huff.huf", huff8)
    write("huff8_fuzz", "node_past_tree.huf", bios_header(0x28, 4) + b"\x01\x3fab\x00\x00\x00\x00")
    write("huff8_fuzz", "bits_run_out.huf", bios_header(0x28, 64) + huff8[4:])
    huff4 = bios_header(0x24, 2) + b"\x03\x80\x01\xc0\x02\x03\x00\x00" + b"\x00\x00\x00\x58"
    write("huff4_fuzz", "nibbles.huf", huff4)
    write("huff4_fuzz", "wide_size.huf", bios_header(0x24, 2, True) + huff4[4:])


if __name__ == "__main__":
    settings_seeds()
    import_seeds()
    palette_seeds()
    palette_formats_seeds()
    view_seeds()
    stream_seeds()
