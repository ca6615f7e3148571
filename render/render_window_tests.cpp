// tessarine-render against the window program itself: a one-page BMP is byte for byte the
// file Export Bitmap writes for the same view (every mode, odd tile widths, a settings file
// the window wrote, a palette the window loaded), and a PNG's pixels are those RenderPage
// draws on the scripted backend, page after page, up to a range's end inside a tile, with
// or without a black palette entry, and past 4 GiB. The real program is run each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "tests/support/bitmap_picture.h"
#include "tests/support/case_name.h"
#include "tests/support/independent_readers.h"
#include "tests/support/png_picture.h"
#include "tests/support/render_window_fixture.h"
#include "tests/support/test_palettes.h"
#include "view/page_renderer.h"
#include "view/view_state.h"
#include "view/work_bitmap.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Lines [top, top + page's lines) of the picture against the WorkBitmap's page.
::testing::AssertionResult ShowsTheView(const PngPicture& picture, uint32_t top) {
  const uint32_t width = uint32_t{ViewState.TileWidth} * ViewState.Columns;
  const uint32_t lines = uint32_t{ViewState.TileHeight} * ViewState.Rows;
  if (!picture.Read || picture.Width != width || picture.Height < top + lines) {
    return ::testing::AssertionFailure() << "picture of " << picture.Width << " x "
                                         << picture.Height << ", read " << picture.Read;
  }
  for (uint32_t y = 0; y < lines; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const Rgb read = picture.At(x, top + y);
      const Rgb view = PixelRgb(WorkBitmap, static_cast<int>(x), static_cast<int>(y));
      if (read != view) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << top + y << ") is " << read
                                             << ", the view shows " << view;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Every mode, tile widths that fill no whole bytes, fixed and fitted columns; most pages end
// inside the data, one lies wholly past it.
const ViewCase kViews[] = {
    {"Mode1Tile8", 1, 8, 8, 0, 0, 20000},          {"Mode1Width12", 1, 12, 5, 0, 3, 9000},
    {"Mode1Width13Columns7", 1, 13, 3, 7, 0, 500}, {"Mode2Width10", 2, 10, 7, 0, 1, 30000},
    {"Mode2Tile16", 2, 16, 16, 4, 0, 3000},        {"Mode4Default", 4, 640, 480, 0, 0, 100000},
    {"Mode4Width13", 4, 13, 11, 0, 7, 60000},      {"Mode4Width9Columns5", 4, 9, 9, 5, 2, 1000},
    {"Mode8Width9", 8, 9, 3, 0, 0, 200000},        {"Mode8PastTheData", 8, 16, 16, 0, 90000, 4000},
    {"Mode16Width11", 16, 11, 10, 0, 1, 300000},   {"Mode24Width15", 24, 15, 5, 3, 0, 9000},
    {"Mode24Tile8", 24, 8, 8, 0, 4, 1000000},
};

class RenderWindowTest : public RenderWindowFixture,
                         public ::testing::WithParamInterface<ViewCase> {};

TEST_P(RenderWindowTest, OnePageBitmapIsTheWindowsExport) {
  const ViewCase& c = GetParam();
  ShowView(c, Pattern(c.DataBytes, c.Mode));

  const Bytes rendered = Render(ViewArguments(c), "render.bmp");

  const Bytes exported = WindowExport();
  ASSERT_GT(exported.size(), 54u);
  EXPECT_EQ(rendered, exported);
}

TEST_P(RenderWindowTest, PngPixelsAreTheViewsPageAfterPage) {
  const ViewCase& c = GetParam();
  ShowView(c, Pattern(c.DataBytes, c.Mode));
  std::vector<std::string> arguments = ViewArguments(c);
  arguments.insert(arguments.end(), {"--pages", "3"});

  const PngPicture picture = ReadPngPicture(Render(arguments, "render.png"));

  EXPECT_EQ(picture.Indexed, c.Mode <= 8);
  const uint32_t pageLines = uint32_t{ViewState.TileHeight} * ViewState.Rows;
  const uint32_t pageBytes = BytesPerPage();
  EXPECT_EQ(picture.Height, 3 * pageLines);
  for (uint32_t k = 0; k < 3; ++k) {
    ShowPageAt(c, c.Offset + k * pageBytes);
    EXPECT_TRUE(ShowsTheView(picture, k * pageLines)) << "page " << k;
  }
}

// The same file decoded by Pillow, an independent reader (under Wine, on the Linux side after
// the tests): indexed up to 8 bits per pixel, and the pixels the view shows.
TEST_P(RenderWindowTest, PillowReadsThePixelsTheViewShows) {
  if (!ReaderAvailable(PictureReader::Pillow)) {
    GTEST_SKIP() << "Pillow is not installed";
  }
  const ViewCase& c = GetParam();
  ShowView(c, Pattern(c.DataBytes, c.Mode));
  Render(ViewArguments(c), "render.png");
  const int width = ViewState.TileWidth * ViewState.Columns;
  const int lines = ViewState.TileHeight * ViewState.Rows;

  EXPECT_TRUE(ReaderSees(PictureReader::Pillow, File("render.png"),
                         ExpectedPicture{width, lines, BitmapRgb(WorkBitmap, width, lines), 0,
                                         c.Mode <= 8 ? "P" : "RGB"}));
}

// The range ends inside a tile of its second page: the window shows the same when its data
// ends at that byte.
TEST_P(RenderWindowTest, ARangeEndingInsideATileEndsAsTheDataDoes) {
  const ViewCase& c = GetParam();
  const Bytes data = Pattern(c.DataBytes, c.Mode);
  ShowView(c, data);
  const uint32_t pageBytes = BytesPerPage();
  const uint32_t end = c.Offset + pageBytes + BytesPerRow() + BytesPerTile() / 2 + 1;
  std::vector<std::string> arguments = ViewArguments(c);
  arguments.insert(arguments.end(), {"--to", std::to_string(end)});

  const PngPicture picture = ReadPngPicture(Render(arguments, "render.png"));

  const uint32_t pageLines = uint32_t{ViewState.TileHeight} * ViewState.Rows;
  // Whole tile rows: the second page's first two, the second cut inside a tile.
  EXPECT_EQ(picture.Height, pageLines + 2u * ViewState.TileHeight);
  LoadDataBuffer(Bytes(data.begin(), data.begin() + std::min<size_t>(end, data.size())));
  ShowPageAt(c, c.Offset);
  EXPECT_TRUE(ShowsTheView(picture, 0));
  ShowPageAt(c, c.Offset + pageBytes);
  // Only the rows the sheet has: the rest of the window's page is black past the data.
  ViewState.Rows = std::min<uint16_t>(ViewState.Rows, 2);
  EXPECT_TRUE(ShowsTheView(picture, pageLines));
}

INSTANTIATE_TEST_SUITE_P(Views, RenderWindowTest, ::testing::ValuesIn(kViews), CaseName<ViewCase>);

using RenderPaletteTest = RenderWindowTest;

TEST_F(RenderPaletteTest, APaletteTheWindowLoadsGivesTheSameBitmap) {
  const ViewCase c{"Mode4", 4, 16, 16, 0, 0, 50000};
  ShowView(c, Pattern(c.DataBytes, 4));
  FillPaletteBlackAtZero();
  WritePaletteFile("colours.act");
  InitDefaultPalette();
  LoadPaletteInTheWindow("colours.act");
  std::vector<std::string> arguments = ViewArguments(c);
  arguments.insert(arguments.end(), {"--palette", File("colours.act")});

  EXPECT_EQ(Render(arguments, "render.bmp"), WindowExport());
}

// No entry is black, yet pixels past the data are: an indexed file gains a black entry, and
// at 8 bits, where all 256 are taken, the file is RGB.
TEST_F(RenderPaletteTest, WithoutABlackEntryPixelsPastTheDataAreStillBlack) {
  FillPaletteWithoutBlack();
  WritePaletteFile("no-black.act");
  const ViewCase cases[] = {{"Mode1", 1, 12, 4, 0, 0, 700},
                            {"Mode2", 2, 8, 8, 0, 0, 3000},
                            {"Mode4", 4, 9, 8, 0, 0, 10000},
                            {"Mode8", 8, 16, 8, 0, 0, 30000}};
  for (const ViewCase& c : cases) {
    ShowView(c, Pattern(c.DataBytes, c.Mode));
    LoadPaletteInTheWindow("no-black.act");
    std::vector<std::string> arguments = ViewArguments(c);
    arguments.insert(arguments.end(), {"--palette", File("no-black.act")});

    const PngPicture picture = ReadPngPicture(Render(arguments, "render.png"));

    EXPECT_EQ(picture.Indexed, c.Mode < 8) << c.Name;
    if (c.Mode < 8) {
      EXPECT_EQ(picture.Entries, (1u << c.Mode) + 1) << c.Name;
    }
    EXPECT_TRUE(ShowsTheView(picture, 0)) << c.Name;
  }
}

// The window's own run writes its settings at exit; the command reads that file and renders
// the page the window exported during the run.
TEST(RenderSettingsTest, TheWindowsSettingsFileGivesItsView) {
  TempFolder folder;
  WriteFileBytes(folder.File("data.bin"), CountingBytes(70000, 5));
  ProgramRun run;
  ASSERT_NO_FATAL_FAILURE(RunWindowThenRender(
      folder,
      [] {
        ViewState.BppMode = 8;
        ViewState.TileWidth = 24;
        ViewState.TileHeight = 12;
        ViewState.AutoAdjustColumns = 0;
        ViewState.DesiredColumns = 9;
        RenderPage(MainWindow);
      },
      &run));

  EXPECT_EQ(run.Status, 0) << run.Errors;
  const Bytes exported = ReadFileBytes(folder.File("window.bmp"));
  ASSERT_GT(exported.size(), 1078u);
  EXPECT_EQ(ReadFileBytes(folder.File("render.bmp")), exported);
}

// Bytes past 4 GiB of a sparse file render as the window shows the same bytes of a small one.
TEST_F(RenderPaletteTest, AnOffsetPast4GiBShowsTheBytesThere) {
  const uint64_t far = uint64_t{5} << 30;
  const Bytes tail = Pattern(20000, 9);
  const std::string sparse = File("sparse.bin");
  ASSERT_NO_FATAL_FAILURE(WriteFileBytesAt(sparse, far, tail));
  const ViewCase c{"Mode8", 8, 16, 16, 0, 100, 0};
  ShowView(c, tail);
  const ProgramRun run = RunProgram(TESSARINE_RENDER_PROGRAM,
                                    {"--bpp", "8", "--tile", "16x16", "--offset",
                                     std::to_string(far + 100), sparse, "-o", File("far.png")},
                                    folder_.Path());
  ASSERT_EQ(run.Status, 0) << run.Errors;

  EXPECT_TRUE(ShowsTheView(ReadPngPicture(ReadFileBytes(File("far.png"))), 0));
}

}  // namespace
