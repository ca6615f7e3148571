// tessarine-render with a layout, from the outside: every preset's BMP and PNG read back by
// readers of their own and checked pixel by pixel against the per-preset reference, the
// palette read from the data file itself, and the layout options' errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/data_file_commands.h"
#include "app/export_bitmap_command.h"
#include "app/start_options.h"
#include "app/startup.h"
#include "options/layout_grammar.h"
#include "palette/palette.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/support/bmp_reader.h"
#include "tests/support/file_commands_fixture.h"
#include "tests/support/layout_reference.h"
#include "tests/support/png_picture.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"
#include "view/active_layout.h"
#include "view/pixel_layout.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kColumns = 4;
constexpr int kTiles = 13;  // three full rows of tiles and one, the rest past the data

struct Picture {
  bool Read = false;
  bool Indexed = false;
  int Width = 0;
  int Height = 0;
  std::vector<Rgb> Pixels;
};

Picture PictureOf(const PngPicture& png) {
  Picture picture{
      png.Read, png.Indexed, static_cast<int>(png.Width), static_cast<int>(png.Height), {}};
  for (uint32_t y = 0; y < png.Height; ++y) {
    for (uint32_t x = 0; x < png.Width; ++x) {
      picture.Pixels.push_back(png.At(x, y));
    }
  }
  return picture;
}

Rgb Shown(bool indexed, uint32_t value) {
  if (indexed) {
    const Colour colour = PaletteColour(static_cast<uint8_t>(value));
    return Rgb{colour.Red, colour.Green, colour.Blue};
  }
  return Rgb{static_cast<int>(value >> 16), static_cast<int>(value >> 8 & 255),
             static_cast<int>(value & 255)};
}

class RenderLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { InitDefaultPalette(); }

  ProgramRun Run(std::vector<std::string> arguments) const {
    for (std::string& argument : arguments) {
      argument = argument[0] == '@' ? folder_.File(argument.substr(1)) : argument;
    }
    return RunProgram(TESSARINE_RENDER_PROGRAM, arguments, folder_.Path());
  }

  TempFolder folder_;
};

// Each preset's sheet of 8 x 8 tiles: the tiles with data show the reference's pixels, the
// tiles past the data the colour of nothing drawn (entry 0 in a BMP, black in a PNG).
TEST_F(RenderLayoutTest, EveryPresetShowsTheReferencesPixelsInBmpAndPng) {
  for (int p = 0; p < kLayoutPresetCount; ++p) {
    const char* name = kLayoutPresets[p].Name;
    PixelLayout layout{};
    std::string problem;
    ASSERT_TRUE(ParsePixelLayout(name, &layout, &problem));
    const size_t tileBytes = LayoutTileBytes(layout, 8, 8);
    const Bytes data = RandomBytes(tileBytes * kTiles, static_cast<uint32_t>(p + 1));
    WriteFileBytes(folder_.File("data.bin"), data);
    for (const char* image : {"o.bmp", "o.png"}) {
      const ProgramRun run = Run({"--layout", name, "--columns", std::to_string(kColumns), "--to",
                                  "end", "@data.bin", "-o", std::string("@") + image});
      ASSERT_EQ(run.Status, 0) << name << " " << run.Errors;
      const Bytes file = ReadFileBytes(folder_.File(image));
      const bool bmp = image[2] == 'b';
      Picture picture;
      if (bmp) {
        const BmpPicture read = ReadBmpPicture(file);
        ASSERT_TRUE(read.Problem.empty()) << name << ": " << read.Problem;
        picture = Picture{true, false, read.Width, read.Height, read.Pixels};
        EXPECT_EQ(LittleEndian16(file, 28), LayoutBitmapBits(layout)) << name;
        EXPECT_EQ(LittleEndian32(file, 46), LayoutIsIndexed(layout) ? 1u << layout.Bits : 0u)
            << name;
      } else {
        picture = PictureOf(ReadPngPicture(file));
        ASSERT_TRUE(picture.Read) << name;
        EXPECT_EQ(picture.Indexed, LayoutIsIndexed(layout)) << name;
      }
      ASSERT_EQ(picture.Width, 8 * kColumns) << name;
      ASSERT_EQ(picture.Height, 8 * ((kTiles + kColumns - 1) / kColumns)) << name;
      const Rgb undrawn = bmp && LayoutIsIndexed(layout) ? Shown(true, 0) : kBlack;
      for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
          const size_t tile = static_cast<size_t>(y / 8 * kColumns + x / 8);
          Rgb wanted = undrawn;
          if (tile < kTiles) {
            const Bytes bytes(data.begin() + static_cast<int64_t>(tile * tileBytes),
                              data.begin() + static_cast<int64_t>((tile + 1) * tileBytes));
            uint32_t value = 0;
            ASSERT_TRUE(ReferencePixel(name, bytes, 8, 8, x % 8, y % 8, &value));
            wanted = Shown(LayoutIsIndexed(layout), value);
          }
          ASSERT_EQ(picture.Pixels[static_cast<size_t>(y * picture.Width + x)], wanted)
              << name << " " << image << " at " << x << "," << y;
        }
      }
    }
  }
}

// 16 entries of 15-bit colour at 0x20, then 4-bit pixels that show them.
TEST_F(RenderLayoutTest, APaletteFromTheDataFileColoursThePixels) {
  Bytes data(0x20, 0);
  for (uint32_t i = 0; i < 16; ++i) {
    const uint32_t word = i | (31 - i) << 5 | (i * 2 % 32) << 10;
    data.push_back(static_cast<uint8_t>(word));
    data.push_back(static_cast<uint8_t>(word >> 8));
  }
  const size_t pixels = data.size();
  for (uint32_t i = 0; i < 32; ++i) {
    data.push_back(static_cast<uint8_t>(i % 16 | (15 - i % 16) << 4));
  }
  WriteFileBytes(folder_.File("data.bin"), data);
  const ProgramRun run =
      Run({"--layout", "gba4", "--palette-at", "0x20,bgr555le,16", "--offset",
           std::to_string(pixels), "--columns", "1", "--to", "end", "@data.bin", "-o", "@o.bmp"});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  const BmpPicture picture = ReadBmpPicture(ReadFileBytes(folder_.File("o.bmp")));
  ASSERT_TRUE(picture.Problem.empty()) << picture.Problem;
  ASSERT_EQ(picture.Width, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const uint32_t byte = static_cast<uint32_t>((y * 8 + x) / 2);
      const uint32_t entry = x % 2 == 0 ? byte % 16 : 15 - byte % 16;  // the low nibble first
      const Rgb wanted{static_cast<int>(8 * entry), static_cast<int>(8 * (31 - entry)),
                       static_cast<int>(8 * (entry * 2 % 32))};
      ASSERT_EQ(picture.At(x, y), wanted) << x << "," << y;
    }
  }
}

TEST_F(RenderLayoutTest, RefusesWhatCannotBeShownWithOneLine) {
  WriteFileBytes(folder_.File("data.bin"), Bytes(100, 7));
  WriteFileBytes(folder_.File("bad.pal"), {'J', 'A', 'S', 'C', '-', 'P', 'A', 'L', '\n'});
  struct Case {
    std::vector<std::string> Arguments;
    int Status;
    const char* Says;
  };
  const Case cases[] = {
      {{"--layout", "planar:9:1"}, 2, "--layout must be"},
      {{"--layout", "nes", "--bpp", "4"}, 2, "--layout and --bpp cannot be used together"},
      {{"--palette-at", "100"}, 2, "do not fit"},
      {{"--palette-at", "0x40,rgb888"}, 2, "do not fit"},
      {{"--palette-at", "0,bgr555le,16", "--palette", "@bad.pal"}, 2, "cannot be used together"},
      {{"--palette-at", "0,rgb555"}, 2, "--palette-at must be"},
      {{"--palette-at", "0,rgb888,17"}, 2, "--palette-at must be"},
      {{"--palette", "@bad.pal"}, 3, "is not a palette file"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.Arguments;
    arguments.insert(arguments.end(), {"@data.bin", "-o", "@o.bmp"});
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(run.Status, c.Status) << c.Arguments[0] << " " << run.Errors;
    EXPECT_EQ(std::count(run.Errors.begin(), run.Errors.end(), '\n'), 1) << run.Errors;
    EXPECT_NE(run.Errors.find(c.Says), std::string::npos) << run.Errors;
    EXPECT_FALSE(FileExists(folder_.File("o.bmp")));
  }
}

class ExportLayoutTest : public FileCommandsFixture {
 protected:
  void TearDown() override {
    ActiveLayoutOn = false;
    FileCommandsFixture::TearDown();
  }
};

// The window's Export Bitmap of a page in a layout is the file tessarine-render writes for it.
TEST_F(ExportLayoutTest, TheWindowsExportIsTheRendersBitmapByteForByte) {
  WriteFileBytes(File("data.bin"), RandomBytes(100000, 5));
  for (const char* name : {"nes", "snes8", "gba4", "planar:3:2", "rgb565be", "rgb888"}) {
    CommandLine line{StartRequest::Window, nullptr, std::string(), ViewOptions{},
                     kDefaultStreamOptions};
    std::string problem;
    ASSERT_TRUE(ParsePixelLayout(name, &line.View.Layout, &problem)) << problem;
    line.View.HasLayout = true;
    StartOptions start{};
    ASSERT_EQ(PrepareStartOptions(line, &start, &problem), 0);
    ApplyViewOptions(start);
    OpenNamedDataFile(MainWindow, File("data.bin").c_str());
    scripted::QueueFileChoice(File("window.bmp"));
    ExportBitmap(MainWindow);
    ASSERT_TRUE(Messages().empty()) << name;

    const ProgramRun run =
        RunProgram(TESSARINE_RENDER_PROGRAM,
                   {"--layout", name, File("data.bin"), "-o", File("render.bmp")}, folder_.Path());
    ASSERT_EQ(run.Status, 0) << run.Errors;
    EXPECT_EQ(ReadFileBytes(File("window.bmp")), ReadFileBytes(File("render.bmp"))) << name;
  }
}

}  // namespace
