// Import Bitmap: the five tests in order with their messages, one small file per message, and
// every file Export Bitmap writes passing silently.
#include "app/import_bitmap_command.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/export_bitmap_command.h"
#include "files/bitmap_header_check.h"
#include "app/file_dialogs.h"
#include "palette/palette.h"
#include "tests/support/file_commands_fixture.h"
#include "view/page_renderer.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes* bytes, size_t at, uint32_t value) {
  (*bytes)[at] = static_cast<uint8_t>(value);
  (*bytes)[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(Bytes* bytes, size_t at, uint32_t value) {
  Put16(bytes, at, value & 0xFFFF);
  Put16(bytes, at + 2, value >> 16);
}

// A well-formed uncompressed bitmap of 3 x 2 pixels, unless the arguments say otherwise; the
// file's length is in bfSize.
Bytes Bitmap(uint16_t bits = 24, uint32_t compression = 0, uint32_t infoSize = 40) {
  const uint32_t colours = bits <= 8 ? 1u << bits : 0;
  const uint32_t stride = (3 * bits + 31) / 32 * 4;
  const uint32_t offBits = 14 + infoSize + 4 * colours;
  Bytes bytes(offBits + 2 * stride, 0x5A);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(&bytes, 2, static_cast<uint32_t>(bytes.size()));
  Put32(&bytes, 6, 0);
  Put32(&bytes, 10, offBits);
  std::fill(bytes.begin() + 14, bytes.begin() + 14 + infoSize, 0);
  Put32(&bytes, 14, infoSize);
  if (infoSize >= 40) {
    Put32(&bytes, 18, 3);
    Put32(&bytes, 22, 2);
    Put16(&bytes, 26, 1);
    Put16(&bytes, 28, bits);
    Put32(&bytes, 30, compression);
    Put32(&bytes, 34, 2 * stride);
    Put32(&bytes, 46, colours);
  }
  return bytes;
}

Bytes WithByte(Bytes bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

Bytes Appended(Bytes bytes) {
  bytes.push_back(0);
  return bytes;
}

Bytes Shortened(Bytes bytes) {
  bytes.pop_back();
  return bytes;
}

// "BM" with a bfSize equal to the file's own length and nothing else.
Bytes HeaderOnly(uint32_t length) {
  Bytes bytes(length, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(&bytes, 2, length);
  return bytes;
}

struct CheckCase {
  const char* Name;
  Bytes File;
  const char* Message;  // null: passes silently
};

void PrintTo(const CheckCase& check, std::ostream* out) {
  *out << check.Name;
}

constexpr char kNotBmp[] = "Not a BMP file";
constexpr char kSizeMismatch[] = "BMP header error: Size Mismatch";
constexpr char kInvalidInfo[] = "BMP header error: Invalid Bitmap info header";
constexpr char kCompression[] = "BMP header error: Unsupported Compression";

class ImportCheckTest : public FileCommandsFixture {
 protected:
  void Check(const std::string& path) {
    scripted::QueueFileChoice(path);
    CheckImportBitmap(MainWindow);
  }
  static std::vector<std::string> Expected(const char* message) {
    return message == nullptr ? std::vector<std::string>{} : std::vector<std::string>{message};
  }
};

class HeaderCheckTest : public ImportCheckTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(HeaderCheckTest, ReportsTheFirstProblem) {
  const CheckCase& c = GetParam();
  const std::string path = File("picture.bmp");
  WriteFileBytes(path, c.File);
  LoadDataBuffer(Pattern(100));
  const uint8_t* block = DataBuffer.Block;
  ViewState.ViewOffset = 21;
  const PaletteEntry entry = Palette[7];
  const size_t titles = scripted::Titles().size();

  Check(path);

  EXPECT_EQ(Messages(), Expected(c.Message));
  EXPECT_EQ(ReadFileBytes(path), c.File);
  EXPECT_EQ(DataBuffer.Block, block);
  EXPECT_EQ(DataBuffer.Count, 100u);
  EXPECT_EQ(ViewState.ViewOffset, 21u);
  EXPECT_EQ(std::memcmp(&Palette[7], &entry, sizeof(entry)), 0);
  EXPECT_EQ(scripted::Titles().size(), titles);
  EXPECT_EQ(scripted::PresentCount(), 0);
  // The same verdict from the bytes alone.
  const char* problem = BitmapHeaderProblem(c.File.data(), c.File.size(), c.File.size());
  EXPECT_EQ(Expected(problem), Expected(c.Message));
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeaderCheckTest,
    ::testing::Values(CheckCase{"Empty", {}, kNotBmp}, CheckCase{"OneByte", {'B'}, kNotBmp},
                      CheckCase{"LowerCase", WithByte(WithByte(Bitmap(), 0, 'b'), 1, 'm'), kNotBmp},
                      CheckCase{"Reversed", WithByte(WithByte(Bitmap(), 0, 'M'), 1, 'B'), kNotBmp},
                      CheckCase{"OneByteAppended", Appended(Bitmap()), kSizeMismatch},
                      CheckCase{"OneByteShort", Shortened(Bitmap()), kSizeMismatch},
                      // bfSize is tested before the info header.
                      CheckCase{"SizeBeforeInfoHeader", Appended(Bitmap(24, 0, 108)),
                                kSizeMismatch},
                      CheckCase{"InfoHeader108", Bitmap(24, 0, 108), kInvalidInfo},
                      CheckCase{"InfoHeader124", Bitmap(32, 3, 124), kInvalidInfo},
                      CheckCase{"CoreHeader12", Bitmap(24, 0, 12), kInvalidInfo},
                      // The 4-byte read gets nothing, so biSize reads 0.
                      CheckCase{"FourteenBytes", HeaderOnly(14), kInvalidInfo},
                      // Only biSize is there; the rest of the record reads 0, compression included.
                      CheckCase{"EighteenBytes", WithByte(HeaderOnly(18), 14, 40), nullptr},
                      CheckCase{"SixteenBytes", WithByte(HeaderOnly(16), 14, 40), nullptr},
                      CheckCase{"Rle8", Bitmap(8, 1), kCompression},
                      CheckCase{"Rle4", Bitmap(4, 2), kCompression},
                      CheckCase{"BitFields16", Bitmap(16, 3), kCompression},
                      CheckCase{"BitFields32", Bitmap(32, 3), kCompression},
                      CheckCase{"Uncompressed24", Bitmap(24), nullptr},
                      CheckCase{"Uncompressed32", Bitmap(32), nullptr},
                      CheckCase{"Uncompressed1WithTable", Bitmap(1), nullptr},
                      CheckCase{"Uncompressed8WithTable", Bitmap(8), nullptr}));

TEST_F(ImportCheckTest, PathsThatAreNoFileGiveErrorOpeningFile) {
  std::filesystem::create_directory(File("folder"));

  Check(File("missing.bmp"));
  Check(File("folder"));

  EXPECT_EQ(Messages(), std::vector<std::string>(2, "Error opening file"));
}

TEST_F(ImportCheckTest, CancelShowsNothing) {
  scripted::QueueFileCancel();

  CheckImportBitmap(MainWindow);

  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(scripted::FileDialogs().size(), 1u);
  EXPECT_FALSE(scripted::FileDialogs()[0].Save);
  EXPECT_EQ(scripted::FileDialogs()[0].Dialog, &BitmapFileDialog);
}

TEST_F(ImportCheckTest, ShortSpansReadAsZeros) {
  EXPECT_STREQ(BitmapHeaderProblem(nullptr, 0, 0), kNotBmp);
  const Bytes file = Bitmap();
  // Only the first 54 bytes count: a longer span judges the same.
  EXPECT_EQ(BitmapHeaderProblem(file.data(), file.size(), file.size()), nullptr);
  EXPECT_EQ(BitmapHeaderProblem(file.data(), 54, file.size()), nullptr);
  EXPECT_EQ(BitmapHeaderProblem(file.data(), 30, file.size()), nullptr);
  EXPECT_STREQ(BitmapHeaderProblem(file.data(), 14, file.size()), kInvalidInfo);
}

struct ExportCase {
  uint8_t Mode;
  uint16_t TileWidth;
};

TEST_F(ImportCheckTest, EveryExportPassesSilently) {
  const ExportCase cases[] = {{1, 8}, {1, 12}, {2, 8},  {2, 6},  {4, 8},  {4, 3},
                              {8, 8}, {8, 9},  {16, 8}, {16, 5}, {24, 8}, {24, 7}};
  LoadDataBuffer(Pattern(50000));
  for (const ExportCase& c : cases) {
    ViewState.BppMode = c.Mode;
    ViewState.TileWidth = c.TileWidth;
    ViewState.TileHeight = 9;
    RenderPage(MainWindow);
    const std::string path = File("export.bmp");
    scripted::QueueFileChoice(path);
    ExportBitmap(MainWindow);

    // Starts from the name the export chose.
    scripted::QueueFileChoice(BitmapFileDialog.FileName);
    CheckImportBitmap(MainWindow);

    EXPECT_TRUE(Messages().empty()) << "mode " << +c.Mode << ", width " << c.TileWidth;
    EXPECT_EQ(scripted::FileDialogs().back().StartingName, path);
  }
}

}  // namespace
