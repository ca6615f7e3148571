// The PNG encoder on sheets of many bands: the same file, byte for byte, on one thread and on
// several and from run to run, and the file one libpng reads (checking every chunk's CRC and the
// stream's Adler-32) with the pixels the bitmap encoder writes for the same sheet.
#include "render/sheet_png.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "files/sheet_bitmap.h"
#include "palette/palette.h"
#include "tests/support/bmp_reader.h"
#include "tests/support/case_name.h"
#include "tests/support/page_bitmap_bytes.h"
#include "tests/support/png_picture.h"
#include "view/view_state.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RandomBytes(size_t count) {
  std::mt19937 random(26);
  Bytes bytes(count);
  for (uint8_t& byte : bytes) {
    byte = static_cast<uint8_t>(random());
  }
  return bytes;
}

// Random bytes with every other run of 4 KiB zero: pieces that compress beside pieces stored.
Bytes HalfZeros(size_t count) {
  Bytes bytes = RandomBytes(count);
  for (size_t i = 4096; i < count; i += 8192) {
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(i),
              bytes.begin() + static_cast<std::ptrdiff_t>(std::min(count, i + 4096)), 0);
  }
  return bytes;
}

uint32_t BigEndian(const Bytes& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// The file's chunk types in order, every CRC checked, and its image data inflated by zlib,
// which checks the stream's Adler-32. Empty when a check fails.
struct PngParts {
  std::vector<std::string> Chunks;
  Bytes ImageData;
};

PngParts ReadParts(const Bytes& file) {
  PngParts parts;
  Bytes stream;
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = BigEndian(file, at);
    if (at + 12 + length > file.size() ||
        crc32(0, file.data() + at + 4, length + 4) != BigEndian(file, at + 8 + length)) {
      return {};
    }
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    parts.Chunks.push_back(type);
    if (type == "IDAT") {
      stream.insert(stream.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                    file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    }
    at += 12 + length;
  }
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    return {};
  }
  z.next_in = stream.data();
  z.avail_in = static_cast<uInt>(stream.size());
  uint8_t chunk[65536];
  int result = Z_OK;
  while (result == Z_OK) {
    z.next_out = chunk;
    z.avail_out = sizeof(chunk);
    result = inflate(&z, Z_NO_FLUSH);
    parts.ImageData.insert(parts.ImageData.end(), chunk, chunk + (sizeof(chunk) - z.avail_out));
  }
  inflateEnd(&z);
  return result == Z_STREAM_END && z.avail_in == 0 ? parts : PngParts{};
}

struct SheetCase {
  const char* Name;
  uint8_t BppMode;
  uint16_t TileWidth;
  uint16_t TileHeight;
  uint32_t Columns;
  uint32_t DataBytes;
  uint32_t EndBefore;  // EndByte this many bytes before the data's end
  bool Random;         // else half zeros
};

void PrintTo(const SheetCase& c, std::ostream* out) {
  *out << c.Name;
}

// Each several bands (a band holds about 256 KiB of lines), the last one short.
const SheetCase kSheets[] = {
    {"Mode4Tiles8", 4, 8, 8, 80, 1500000, 0, true},
    {"Mode4HalfZeros", 4, 8, 8, 80, 1500000, 0, false},
    {"Mode8EndInsideATile", 8, 16, 16, 40, 1200000, 1000, true},
    {"Mode1Width12", 1, 12, 8, 53, 900000, 0, false},
    {"Mode2Tiles16", 2, 16, 16, 40, 700000, 7, true},
    {"Mode16", 16, 8, 8, 80, 1100000, 0, false},
    {"Mode24Width15", 24, 15, 8, 42, 2000000, 3, true},
    // A tile row larger than a band: a band a tile row.
    {"Mode8WholePages", 8, 640, 480, 1, 1000000, 0, false},
};

class SheetPngTest : public ::testing::TestWithParam<SheetCase> {
 protected:
  void SetUp() override {
    InitDefaultPalette();
    const SheetCase& c = GetParam();
    data_ = c.Random ? RandomBytes(c.DataBytes) : HalfZeros(c.DataBytes);
    span_ = ByteSpan{data_.data(), data_.size()};
    const uint32_t step = TileBytesOf(c.BppMode, c.TileWidth, c.TileHeight) * c.Columns;
    sheet_ = TileSheet{c.BppMode,
                       c.TileWidth,
                       c.TileHeight,
                       c.Columns,
                       (c.DataBytes + step - 1) / step,
                       0,
                       c.DataBytes - c.EndBefore,
                       SpanByteSource(&span_)};
  }

  Bytes Png(uint32_t threads) const {
    const std::vector<ByteSource> sources(threads, sheet_.Bytes);
    Bytes out;
    static ByteSink sink;
    StartByteSink(&sink, AppendToVector, &out);
    EXPECT_TRUE(WriteSheetPngOnThreads(
        sheet_, PngThreads{sources.data(), threads, nullptr, nullptr}, &sink));
    return out;
  }

  Bytes data_;
  ByteSpan span_{};
  TileSheet sheet_{};
};

// The same bands on any number of threads, so the same file byte for byte, from run to run:
// each thread's compressor keeps its state from band to band, and which bands a thread gets
// changes with every run.
TEST_P(SheetPngTest, TheSameFileOnAnyNumberOfThreadsAndRuns) {
  const Bytes file = Png(1);
  const PngParts alone = ReadParts(file);
  ASSERT_FALSE(alone.ImageData.empty());
  EXPECT_GT(std::count(alone.Chunks.begin(), alone.Chunks.end(), "IDAT"), 2);
  for (int run = 0; run < 3; ++run) {
    for (const uint32_t threads : {1u, 2u, 3u, 8u}) {
      const Bytes again = Png(threads);
      const PngParts parts = ReadParts(again);
      EXPECT_EQ(parts.Chunks, alone.Chunks) << threads << " threads";
      EXPECT_TRUE(parts.ImageData == alone.ImageData) << threads << " threads";
      EXPECT_TRUE(again == file) << threads << " threads, run " << run;
    }
  }
  Bytes one;
  static ByteSink sink;
  StartByteSink(&sink, AppendToVector, &one);
  ASSERT_TRUE(WriteSheetPng(sheet_, &sink));
  EXPECT_TRUE(one == file);
}

TEST_P(SheetPngTest, LibpngReadsThePixelsOfTheBitmap) {
  const PngPicture png = ReadPngPicture(Png(3));
  Bytes bitmap;
  static ByteSink sink;
  StartByteSink(&sink, AppendToVector, &bitmap);
  WriteSheetBitmap(sheet_, &sink);
  const BmpPicture bmp = ReadBmpPicture(bitmap);
  ASSERT_EQ(bmp.Problem, "");
  ASSERT_TRUE(png.Read);
  ASSERT_EQ(png.Width, static_cast<uint32_t>(bmp.Width));
  ASSERT_EQ(png.Height, static_cast<uint32_t>(bmp.Height));
  for (uint32_t y = 0; y < png.Height; ++y) {
    for (uint32_t x = 0; x < png.Width; ++x) {
      ASSERT_EQ(png.At(x, y), bmp.At(static_cast<int>(x), static_cast<int>(y)))
          << "pixel (" << x << ", " << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetPngTest, ::testing::ValuesIn(kSheets), CaseName<SheetCase>);

}  // namespace
