// The page as a bitmap file, compared byte for byte in memory: header fields per mode, the
// colour table, and the pixel lines for whole-byte and other tile widths.
#include "files/sheet_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/data_buffer.h"
#include "palette/palette.h"
#include "tests/support/bmp_reader.h"
#include "tests/support/page_bitmap_bytes.h"
#include "tests/support/test_bytes.h"
#include "tests/support/test_palettes.h"
#include "view/view_state.h"

namespace {

struct Page {
  uint8_t Mode;
  uint16_t TileWidth;
  uint16_t TileHeight;
  uint8_t Columns;
  uint16_t Rows;
};

class PageBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ViewState = kInitialViewState;
    ReleaseDataBuffer();
    FillPaletteBlackAtZero();
  }
  void TearDown() override { ReleaseDataBuffer(); }

  static void SetPage(const Page& page, uint32_t offset = 0) {
    ViewState.BppMode = page.Mode;
    ViewState.TileWidth = page.TileWidth;
    ViewState.TileHeight = page.TileHeight;
    ViewState.Columns = page.Columns;
    ViewState.DesiredColumns = page.Columns;
    ViewState.Rows = page.Rows;
    ViewState.ViewOffset = offset;
  }

  static std::vector<uint8_t> PixelBytes(const std::vector<uint8_t>& file) {
    const uint32_t offBits = LittleEndian32(file, 10);
    EXPECT_LE(offBits, file.size());
    return std::vector<uint8_t>(file.begin() + std::min<size_t>(offBits, file.size()), file.end());
  }
};

std::vector<uint8_t> Counting(size_t count) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) {
    bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  }
  return bytes;
}

// ---- Header fields -----------------------------------------------------------------------

struct HeaderCase {
  const char* Name;
  Page View;
  uint16_t BitCount;
  uint32_t ClrUsed;
  uint32_t OffBits;
  uint32_t SizeImage;
  uint32_t FileSize;  // bfSize
  size_t Length;      // bytes actually written
};

void PrintTo(const HeaderCase& header, std::ostream* out) {
  *out << header.Name;
}

class HeaderTest : public PageBitmapTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderTest, FieldsFollowTheModesTable) {
  const HeaderCase& c = GetParam();
  SetPage(c.View);
  LoadDataBuffer(Counting(BytesPerPage()));

  const std::vector<uint8_t> file = PageBitmapBytes();

  ASSERT_GE(file.size(), 54u);
  EXPECT_EQ(file.size(), c.Length);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(LittleEndian32(file, 2), c.FileSize) << "bfSize";
  EXPECT_EQ(LittleEndian32(file, 6), 0u) << "bfReserved1, bfReserved2";
  EXPECT_EQ(LittleEndian32(file, 10), c.OffBits) << "bfOffBits";
  EXPECT_EQ(LittleEndian32(file, 14), 40u) << "biSize";
  EXPECT_EQ(static_cast<int32_t>(LittleEndian32(file, 18)), c.View.TileWidth * c.View.Columns)
      << "biWidth";
  EXPECT_EQ(static_cast<int32_t>(LittleEndian32(file, 22)), -(c.View.TileHeight * c.View.Rows))
      << "biHeight";
  EXPECT_EQ(LittleEndian16(file, 26), 1) << "biPlanes";
  EXPECT_EQ(LittleEndian16(file, 28), c.BitCount) << "biBitCount";
  EXPECT_EQ(LittleEndian32(file, 30), 0u) << "biCompression";
  EXPECT_EQ(LittleEndian32(file, 34), c.SizeImage) << "biSizeImage";
  EXPECT_EQ(LittleEndian32(file, 38), 0u) << "biXPelsPerMeter";
  EXPECT_EQ(LittleEndian32(file, 42), 0u) << "biYPelsPerMeter";
  EXPECT_EQ(LittleEndian32(file, 46), c.ClrUsed) << "biClrUsed";
  EXPECT_EQ(LittleEndian32(file, 50), 0u) << "biClrImportant";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HeaderTest,
    ::testing::Values(
        HeaderCase{"Mode1Tile8x8", {1, 8, 8, 1, 1}, 1, 2, 62, 8, 94, 94},
        HeaderCase{"Mode1TwoColumns", {1, 8, 2, 2, 1}, 1, 2, 62, 4, 70, 70},
        HeaderCase{"Mode1Width32", {1, 8, 8, 4, 1}, 1, 2, 62, 32, 94, 94},
        HeaderCase{"Mode2Tile8x8", {2, 8, 8, 1, 1}, 4, 4, 70, 32, 102, 102},
        HeaderCase{"Mode4Tile8x8", {4, 8, 8, 1, 1}, 4, 16, 118, 32, 150, 150},
        HeaderCase{"Mode8FullView", {8, 8, 8, 80, 60}, 8, 256, 1078, 307200, 308278, 308278},
        HeaderCase{"Mode16Tile8x8", {16, 8, 8, 1, 1}, 16, 0, 54, 128, 182, 182},
        // The data's 4 bytes a pixel, though 3 are written.
        HeaderCase{"Mode24Tile8x8", {24, 8, 8, 1, 1}, 24, 0, 54, 256, 246, 246},
        HeaderCase{"ColumnsZero", {8, 8, 8, 0, 1}, 8, 256, 1078, 0, 1078, 1078},
        // Lines padded to 4 bytes, the padding counted.
        HeaderCase{"Mode8Width9", {8, 9, 1, 1, 1}, 8, 256, 1078, 12, 1090, 1090},
        HeaderCase{"Mode8Width9TwoLines", {8, 9, 2, 1, 1}, 8, 256, 1078, 24, 1102, 1102},
        HeaderCase{"Mode24Width5", {24, 5, 2, 1, 1}, 24, 0, 54, 42, 86, 86},
        HeaderCase{"Mode16Width3", {16, 3, 3, 1, 1}, 16, 0, 54, 24, 78, 78},
        HeaderCase{"Mode1Width12", {1, 12, 3, 1, 1}, 1, 2, 62, 6, 74, 74},
        HeaderCase{"Mode2Width6", {2, 6, 2, 1, 1}, 4, 4, 70, 8, 78, 78},
        HeaderCase{"Mode4Width3", {4, 3, 2, 1, 1}, 4, 16, 118, 8, 126, 126},
        // Not one of the six: headers and colour table only, sizes from the formulas.
        HeaderCase{"Mode3", {3, 8, 8, 1, 1}, 3, 8, 86, 32, 118, 86},
        HeaderCase{"Mode12", {12, 8, 8, 1, 1}, 12, 4096, 16438, 64, 16502, 16438},
        HeaderCase{"Mode32", {32, 8, 8, 1, 1}, 32, 0, 54, 256, 310, 54}));

// ---- Colour table ------------------------------------------------------------------------

TEST_F(PageBitmapTest, ColourTableHoldsThePaletteTimesFourInBlueGreenRedOrder) {
  SetPage({8, 8, 8, 1, 1});
  const std::vector<uint8_t> file = PageBitmapBytes();

  for (int i = 0; i < kPaletteEntries; ++i) {
    const size_t entry = 54 + 4 * static_cast<size_t>(i);
    EXPECT_EQ(file[entry], Palette[i].Blue * 4) << i;
    EXPECT_EQ(file[entry + 1], Palette[i].Green * 4) << i;
    EXPECT_EQ(file[entry + 2], Palette[i].Red * 4) << i;
    EXPECT_EQ(file[entry + 3], 0) << i;
  }
}

TEST_F(PageBitmapTest, ColourTableEntriesPastThePaletteAreZero) {
  SetPage({12, 8, 8, 1, 1});
  const std::vector<uint8_t> file = PageBitmapBytes();

  ASSERT_EQ(file.size(), 54u + 4 * 4096);
  EXPECT_EQ(file[54 + 4 * 255], Palette[255].Blue * 4);
  const std::vector<uint8_t> rest(file.begin() + 54 + 4 * 256, file.end());
  EXPECT_EQ(rest, std::vector<uint8_t>(4 * (4096 - 256), 0));
}

TEST_F(PageBitmapTest, ShortTablesTakeTheFirstEntries) {
  for (const uint8_t mode : {uint8_t{1}, uint8_t{2}, uint8_t{4}}) {
    SetPage({mode, 8, 8, 1, 1});
    const std::vector<uint8_t> file = PageBitmapBytes();
    const uint32_t colours = 1u << mode;
    for (uint32_t i = 0; i < colours; ++i) {
      EXPECT_EQ(file[54 + 4 * i + 2], Palette[i].Red * 4) << +mode << " " << i;
    }
    EXPECT_EQ(LittleEndian32(file, 10), 54 + 4 * colours);
  }
}

// ---- Pixel lines -------------------------------------------------------------------------

struct PixelCase {
  const char* Name;
  Page View;
  uint32_t Offset;
  std::vector<uint8_t> Data;
  std::vector<uint8_t> Lines;  // everything after the colour table
};

void PrintTo(const PixelCase& pixels, std::ostream* out) {
  *out << pixels.Name;
}

class PixelTest : public PageBitmapTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(PixelTest, LinesHoldTheBytesTheViewShows) {
  const PixelCase& c = GetParam();
  SetPage(c.View, c.Offset);
  LoadDataBuffer(c.Data);

  EXPECT_EQ(PixelBytes(PageBitmapBytes()), c.Lines);
}

using Bytes = std::vector<uint8_t>;

INSTANTIATE_TEST_SUITE_P(
    WholeByteWidths, PixelTest,
    ::testing::Values(
        PixelCase{"Mode1Tile8x8EachLinePadded",
                  {1, 8, 8, 1, 1},
                  0,
                  {1, 2, 3, 4, 5, 6, 7, 8},
                  {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0,
                   5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}},
        PixelCase{"Mode1TwoColumns",
                  {1, 8, 2, 2, 1},
                  0,
                  {0xA1, 0xB2, 0xC3, 0xD4},
                  {0xA1, 0xC3, 0, 0, 0xB2, 0xD4, 0, 0}},
        PixelCase{"Mode1Width32NoPadding",
                  {1, 8, 2, 4, 1},
                  0,
                  {10, 11, 20, 21, 30, 31, 40, 41},
                  {10, 20, 30, 40, 11, 21, 31, 41}},
        PixelCase{
            "Mode2WidenedToFourBits", {2, 8, 1, 1, 1}, 0, {0xE4, 0x1B}, {0x32, 0x10, 0x01, 0x23}},
        PixelCase{"Mode4", {4, 8, 1, 1, 1}, 0, {0x12, 0x34, 0x56, 0x78}, {0x12, 0x34, 0x56, 0x78}},
        PixelCase{"Mode8TwoColumnsTwoLines",
                  {8, 4, 2, 2, 1},
                  0,
                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                  {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15}},
        PixelCase{"Mode8TwoTileRows",
                  {8, 4, 1, 1, 2},
                  0,
                  {1, 2, 3, 4, 5, 6, 7, 8},
                  {1, 2, 3, 4, 5, 6, 7, 8}},
        PixelCase{"Mode16TurnedToTheFormatsLayout",
                  {16, 2, 1, 1, 1},
                  0,
                  {0x7C, 0x00, 0x80, 0x1F},
                  {0x1F, 0x00, 0x00, 0x7C}},
        PixelCase{"Mode16GreenStays",
                  {16, 2, 1, 1, 1},
                  0,
                  {0x03, 0xE0, 0x81, 0x23},
                  {0xE0, 0x03, 0x20, 0x0D}},
        PixelCase{"Mode24DropsTheFirstByte",
                  {24, 2, 1, 1, 1},
                  0,
                  {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88},
                  {0x22, 0x33, 0x44, 0x66, 0x77, 0x88, 0, 0}},
        PixelCase{"OffsetMovesTheSource", {8, 4, 1, 1, 1}, 2, {1, 2, 3, 4, 5, 6}, {3, 4, 5, 6}}));

INSTANTIATE_TEST_SUITE_P(
    EndOfData, PixelTest,
    ::testing::Values(
        PixelCase{
            "Mode8EndsMidTile", {8, 4, 2, 1, 1}, 0, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 0, 0, 0}},
        PixelCase{
            "Mode8EndsInTheFirstColumn", {8, 4, 1, 2, 1}, 0, {1, 2}, {1, 2, 0, 0, 0, 0, 0, 0}},
        PixelCase{"Mode1EndsMidTile", {1, 8, 2, 1, 1}, 0, {0xF0}, {0xF0, 0, 0, 0, 0, 0, 0, 0}},
        PixelCase{"Mode4EndsMidByteRow", {4, 8, 1, 1, 1}, 0, {0xAB, 0xCD}, {0xAB, 0xCD, 0, 0}},
        PixelCase{
            "Mode16OneByteLeftOver", {16, 2, 1, 1, 1}, 0, {0x00, 0x1F, 0x7C}, {0x00, 0x7C, 0, 0}},
        PixelCase{"Mode24ThreeBytesLeftOver",
                  {24, 2, 1, 1, 1},
                  0,
                  {0, 1, 2, 3, 4, 5, 6},
                  {1, 2, 3, 0, 0, 0, 0, 0}},
        PixelCase{"OffsetPastTheEnd", {8, 4, 1, 1, 1}, 1000, {1, 2, 3, 4}, {0, 0, 0, 0}},
        PixelCase{
            "OffsetNearTheTopOfTheRange", {8, 4, 1, 1, 1}, 0xFFFFFFFE, {1, 2, 3}, {0, 0, 0, 0}}));

INSTANTIATE_TEST_SUITE_P(
    OtherWidths, PixelTest,
    ::testing::Values(
        // Rows start at bytes 0, 1 and 3 (12 y / 8); the last four columns are never drawn.
        PixelCase{"Mode1Width12",
                  {1, 12, 3, 1, 1},
                  0,
                  {0x81, 0xC3, 0xE7, 0xFF, 0x18},
                  {0x81, 0, 0, 0, 0xC3, 0, 0, 0, 0xFF, 0, 0, 0}},
        // Two 12-pixel tiles of one byte each side by side: 24 pixels, 8 of them undrawn in
        // each tile.
        PixelCase{
            "Mode1Width12TwoColumns", {1, 12, 1, 2, 1}, 0, {0xFF, 0xA5}, {0xFF, 0x0A, 0x50, 0}},
        // Row 1 starts at byte 1 (3 / 2): byte 1 high, byte 1 low, byte 2 high.
        PixelCase{"Mode4Width3",
                  {4, 3, 2, 1, 1},
                  0,
                  {0x12, 0x34, 0x56},
                  {0x12, 0x30, 0, 0, 0x34, 0x50, 0, 0}},
        // Tiles of 3 x 1 take one byte each, so the second starts at byte 1.
        PixelCase{
            "Mode4Width3TwoColumns", {4, 3, 1, 2, 1}, 0, {0x12, 0x34, 0x56}, {0x12, 0x33, 0x45, 0}},
        // Row 1 starts at byte 1 (6 / 4) and takes its four fields, then two of byte 2.
        PixelCase{"Mode2Width6",
                  {2, 6, 2, 1, 1},
                  0,
                  {0x1B, 0xE4, 0x6C},
                  {0x01, 0x23, 0x32, 0, 0x32, 0x10, 0x12, 0}},
        // Tiles of 2 x 2 take one byte each, both rows its first two fields: the tiles' rows
        // follow one another in the data, yet each shows only half of its byte.
        PixelCase{"Mode2Width2TwoColumns",
                  {2, 2, 2, 2, 1},
                  0,
                  {0x1B, 0xE4},
                  {0x01, 0x32, 0, 0, 0x01, 0x32, 0, 0}},
        PixelCase{"Mode4Width3EndsMidRow",
                  {4, 3, 2, 1, 1},
                  0,
                  {0x12, 0x34},
                  {0x12, 0x30, 0, 0, 0x34, 0, 0, 0}}));

TEST_F(PageBitmapTest, NothingLoadedWritesAFullSizedBlankPage) {
  SetPage({24, 8, 8, 2, 3});

  const std::vector<uint8_t> file = PageBitmapBytes();

  ASSERT_EQ(file.size(), 54u + 16 * 3 * 24);
  EXPECT_EQ(LittleEndian32(file, 2), file.size());
  EXPECT_EQ(PixelBytes(file), Bytes(file.size() - 54, 0));
}

TEST_F(PageBitmapTest, PageLargerThanTheDataKeepsItsSize) {
  SetPage({8, 8, 8, 80, 60});
  LoadDataBuffer(Counting(1000));

  const std::vector<uint8_t> file = PageBitmapBytes();

  ASSERT_EQ(file.size(), 1078u + 640 * 480);
  // Tile 0 shows data bytes 0..63, tile 15 bytes 960..999 and then nothing.
  EXPECT_EQ(file[1078], Counting(1)[0]);
  EXPECT_EQ(file[1078 + 15 * 8 + 4 * 640 + 7], Counting(1000)[960 + 4 * 8 + 7]);
  EXPECT_EQ(file[1078 + 15 * 8 + 5 * 640], 0);
  EXPECT_EQ(file[1078 + 16 * 8], 0);
}

// For whole-byte tile widths the lines are the page's bytes in the order tile row, pixel line,
// column: pixel x of line y of tile (i, j) is pixel ((i C + j) H + y) W + x of the data.
std::vector<uint8_t> LinesInPageOrder(const std::vector<uint8_t>& data, const Page& page) {
  std::vector<uint8_t> out;
  const uint32_t perByte = page.Mode < 8 ? 8u / page.Mode : 1u;
  const uint32_t bytesPerPixel = page.Mode == 16 ? 2u : page.Mode == 24 ? 4u : 1u;
  for (uint32_t i = 0; i < page.Rows; ++i) {
    for (uint32_t y = 0; y < page.TileHeight; ++y) {
      size_t written = 0;
      for (uint32_t j = 0; j < page.Columns; ++j) {
        for (uint32_t x = 0; x < page.TileWidth; x += perByte) {
          const size_t p =
              ((size_t{i} * page.Columns + j) * page.TileHeight + y) * page.TileWidth + x;
          const size_t at = p / perByte * bytesPerPixel;
          if (page.Mode == 2) {
            const uint8_t s = data[at];
            out.push_back(static_cast<uint8_t>((s >> 6) * 16 + ((s >> 4) & 3)));
            out.push_back(static_cast<uint8_t>(((s >> 2) & 3) * 16 + (s & 3)));
            written += 2;
          } else if (page.Mode == 16) {
            const uint32_t v = (uint32_t{data[at]} << 8) | data[at + 1];
            const uint32_t w = ((v >> 10) & 0x1F) + (v & 0x3E0) + ((v & 0x1F) << 10);
            out.push_back(static_cast<uint8_t>(w & 0xFF));
            out.push_back(static_cast<uint8_t>(w >> 8));
            written += 2;
          } else if (page.Mode == 24) {
            out.insert(out.end(), {data[at + 1], data[at + 2], data[at + 3]});
            written += 3;
          } else {
            out.push_back(data[at]);
            ++written;
          }
        }
      }
      while (written % 4 != 0) {
        out.push_back(0);
        ++written;
      }
    }
  }
  return out;
}

// The last 24-bit pages take their pixels four at a time: every remainder of four, lines
// padded after their last tile, and tiles of one line that make one long line.
TEST_F(PageBitmapTest, WholeByteWidthsFollowThePagesByteOrder) {
  const Page pages[] = {{1, 8, 3, 3, 2},     {1, 16, 5, 2, 3},  {1, 24, 2, 5, 2}, {2, 8, 4, 3, 2},
                        {2, 12, 3, 2, 3},    {4, 8, 7, 2, 2},   {4, 6, 2, 3, 2},  {4, 14, 3, 1, 4},
                        {8, 8, 5, 4, 2},     {8, 12, 3, 3, 3},  {16, 8, 3, 2, 2}, {24, 8, 2, 3, 2},
                        {8, 640, 480, 1, 1}, {24, 4, 3, 3, 2},  {24, 5, 2, 1, 2}, {24, 6, 2, 3, 2},
                        {24, 7, 2, 3, 1},    {24, 13, 3, 2, 2}, {24, 5, 1, 3, 2}, {24, 7, 1, 5, 1}};
  for (const Page& page : pages) {
    SetPage(page, 5);
    const std::vector<uint8_t> data = Counting(5 + BytesPerPage());
    LoadDataBuffer(data);
    const std::vector<uint8_t> tail(data.begin() + 5, data.end());

    EXPECT_EQ(PixelBytes(PageBitmapBytes()), LinesInPageOrder(tail, page))
        << "mode " << +page.Mode << ", " << page.TileWidth << " x " << page.TileHeight << ", "
        << +page.Columns << " x " << page.Rows;
  }
}

TEST_F(PageBitmapTest, TheSameFileIsReadBackAsThePicture) {
  SetPage({4, 8, 2, 2, 1});
  const std::vector<uint8_t> data = Counting(16);
  LoadDataBuffer(data);

  const BmpPicture picture = ReadBmpPicture(PageBitmapBytes());

  ASSERT_EQ(picture.Problem, "");
  ASSERT_EQ(picture.Width, 16);
  ASSERT_EQ(picture.Height, 2);
  // Tile 1 starts at byte 8 and its line 1 at byte 12: its first pixel is that byte's high half.
  const PaletteEntry& entry = Palette[data[12] >> 4];
  EXPECT_EQ(picture.At(8, 1), (Rgb{entry.Red * 4, entry.Green * 4, entry.Blue * 4}));
}

}  // namespace
