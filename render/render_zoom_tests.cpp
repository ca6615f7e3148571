// tessarine-render --zoom and --grid against the zoomed window: a one-page BMP is the file
// Export Bitmap writes at that zoom, which holds the pixels the view shows; a PNG's pages are
// the view's pages; --grid draws the tiles' edges over the same pixels and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "palette/palette.h"
#include "tests/support/bitmap_picture.h"
#include "tests/support/bmp_reader.h"
#include "tests/support/case_name.h"
#include "tests/support/png_picture.h"
#include "tests/support/render_window_fixture.h"
#include "tests/support/test_palettes.h"
#include "view/page_renderer.h"
#include "view/view_state.h"
#include "view/work_bitmap.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Every mode at every zoom between them, odd widths, fixed columns, tiles cut to the view.
const ViewCase kZoomCases[] = {
    {"Mode1Zoom2", 1, 8, 8, 0, 0, 20000, 2},
    {"Mode1Width12Zoom3", 1, 12, 5, 0, 0, 9000, 3},
    {"Mode2Width10Zoom4", 2, 10, 7, 0, 0, 30000, 4},
    {"Mode4Width13Zoom6", 4, 13, 11, 0, 0, 60000, 6},
    {"Mode4WholeViewTileZoom2", 4, 640, 480, 0, 0, 100000, 2},
    {"Mode8Width9Columns5Zoom8", 8, 9, 3, 5, 0, 200000, 8},
    {"Mode8TallTileZoom3", 8, 16, 300, 0, 0, 40000, 3},
    {"Mode16Width11Zoom2", 16, 11, 10, 0, 0, 300000, 2},
    {"Mode24Width15Zoom3", 24, 15, 5, 3, 0, 9000, 3},
    {"Mode24WholeViewTileZoom8", 24, 640, 480, 0, 0, 2000000, 8},
};

class RenderZoomTest : public RenderWindowFixture, public ::testing::WithParamInterface<ViewCase> {
 protected:
  void ShowView(const ViewCase& c) {
    RenderWindowFixture::ShowView(c, Pattern(c.DataBytes, c.Mode));
  }
};

// The part of the view the page covers, in the view's own pixels.
uint32_t ShownWidth() {
  return ShownPageWidth() * ViewZoom();
}
uint32_t ShownLines() {
  return ShownPageHeight() * ViewZoom();
}

// Lines [top, top + the page's) of the picture are the WorkBitmap's page as shown.
template <typename Picture>
::testing::AssertionResult ShowsTheZoomedView(const Picture& picture, uint32_t top) {
  for (uint32_t y = 0; y < ShownLines(); ++y) {
    for (uint32_t x = 0; x < ShownWidth(); ++x) {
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

TEST_P(RenderZoomTest, ExportIsTheViewAsShownAndTheRenderWritesTheSameBytes) {
  const ViewCase& c = GetParam();
  ShowView(c);

  const Bytes exported = WindowExport();

  const BmpPicture picture = ReadBmpPicture(exported);
  ASSERT_EQ(picture.Problem, "");
  EXPECT_EQ(static_cast<uint32_t>(picture.Width), ShownWidth());
  EXPECT_EQ(static_cast<uint32_t>(picture.Height), ShownLines());
  EXPECT_TRUE(ShowsTheZoomedView(picture, 0));
  EXPECT_EQ(Render(ViewArguments(c), "render.bmp"), exported);
}

TEST_P(RenderZoomTest, PngPagesAreTheZoomedViewsPages) {
  const ViewCase& c = GetParam();
  ShowView(c);
  std::vector<std::string> arguments = ViewArguments(c);
  arguments.insert(arguments.end(), {"--pages", "2"});

  const PngPicture picture = ReadPngPicture(Render(arguments, "render.png"));

  ASSERT_TRUE(picture.Read);
  EXPECT_EQ(picture.Width, ShownWidth());
  ASSERT_EQ(picture.Height, 2 * ShownLines());
  const uint32_t page = BytesPerPage();
  for (uint32_t k = 0; k < 2; ++k) {
    ShowPageAt(c, k * page);
    EXPECT_TRUE(ShowsTheZoomedView(picture, k * ShownLines())) << "page " << k;
  }
}

uint32_t Brightness(uint32_t entry) {
  const Colour colour = PaletteColour(static_cast<uint8_t>(entry));
  return 299u * colour.Red + 587u * colour.Green + 114u * colour.Blue;
}

Rgb EntryRgb(uint32_t entry) {
  const Colour colour = PaletteColour(static_cast<uint8_t>(entry));
  return Rgb{colour.Red, colour.Green, colour.Blue};
}

// The grid's two dots: white and black in direct colour, else the lightest and the darkest of
// the entries the pixels can take.
void GridDots(uint8_t mode, Rgb* light, Rgb* dark) {
  if (mode >= 16) {
    *light = Rgb{255, 255, 255};
    *dark = kBlack;
    return;
  }
  uint32_t lightest = 0;
  uint32_t darkest = 0;
  for (uint32_t i = 1; i < (1u << mode); ++i) {
    lightest = Brightness(i) > Brightness(lightest) ? i : lightest;
    darkest = Brightness(i) < Brightness(darkest) ? i : darkest;
  }
  *light = EntryRgb(lightest);
  *dark = EntryRgb(darkest);
}

// Whether image pixel (x, y) lies on a line of the grid: every tile's left and top edges, the
// image's right and bottom edges.
bool OnTheGrid(uint32_t x, uint32_t y, uint32_t cellWidth, uint32_t cellLines, uint32_t width,
               uint32_t lines) {
  return x % cellWidth == 0 || y % cellLines == 0 || x + 1 == width || y + 1 == lines;
}

// Light and dark dots by turns along the lines; every other pixel as without the grid.
TEST_P(RenderZoomTest, TheGridDrawsTheTilesEdgesAndNothingElse) {
  const ViewCase& c = GetParam();
  ShowView(c);
  std::vector<std::string> arguments = ViewArguments(c);
  arguments.insert(arguments.end(), {"--pages", "2", "--format", "png"});
  const PngPicture plain = ReadPngPicture(Render(arguments, "plain.png"));
  arguments.push_back("--grid");

  const PngPicture grid = ReadPngPicture(Render(arguments, "grid.png"));

  ASSERT_TRUE(plain.Read && grid.Read);
  ASSERT_EQ(grid.Width, plain.Width);
  ASSERT_EQ(grid.Height, plain.Height);
  const uint32_t cellWidth = uint32_t{c.TileWidth} * c.Zoom;
  const uint32_t cellLines = std::min<uint32_t>(c.TileHeight, ZoomedViewHeight()) * c.Zoom;
  Rgb light;
  Rgb dark;
  GridDots(c.Mode, &light, &dark);
  for (uint32_t y = 0; y < grid.Height; ++y) {
    for (uint32_t x = 0; x < grid.Width; ++x) {
      const Rgb expected = !OnTheGrid(x, y, cellWidth, cellLines, grid.Width, grid.Height)
                               ? plain.At(x, y)
                           : (x + y) % 2 == 0 ? light
                                              : dark;
      ASSERT_EQ(grid.At(x, y), expected) << "at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Views, RenderZoomTest, ::testing::ValuesIn(kZoomCases),
                         CaseName<ViewCase>);

TEST_F(RenderZoomTest, AGridInABitmapUsesThePalettesLightestAndDarkestEntries) {
  const ViewCase c{"Mode4", 4, 8, 8, 0, 0, 5000, 2};
  ShowView(c);
  FillPaletteWithoutBlack();
  Rgb light;
  Rgb dark;
  GridDots(4, &light, &dark);
  ASSERT_NE(light, dark);
  WritePaletteFile("colours.act");
  std::vector<std::string> arguments = ViewArguments(c);
  arguments.insert(arguments.end(), {"--palette", File("colours.act"), "--grid"});

  const BmpPicture picture = ReadBmpPicture(Render(arguments, "grid.bmp"));

  ASSERT_EQ(picture.Problem, "");
  EXPECT_EQ(picture.At(0, 0), light);
  EXPECT_EQ(picture.At(1, 0), dark);
  EXPECT_EQ(picture.At(0, 5), dark);
  EXPECT_EQ(picture.At(16, 3), dark);
  EXPECT_EQ(picture.At(picture.Width - 1, 7), picture.Width % 2 == 0 ? light : dark);
}

// No columns at a zoom: a file of the headers and the colour table alone, as at zoom 1.
TEST_F(RenderZoomTest, APageOfNoColumnsExportsItsHeadersAlone) {
  const ViewCase c{"NoColumns", 8, 8, 8, 0, 0, 5000, 3};
  ShowView(c);
  ViewState.AutoAdjustColumns = 0;
  ViewState.DesiredColumns = 0;
  ViewState.TileGrid = true;
  RenderPage(MainWindow);

  const Bytes exported = WindowExport();

  ASSERT_EQ(exported.size(), 54u + 4 * 256);
  const BmpPicture picture = ReadBmpPicture(exported);
  EXPECT_EQ(picture.Width, 0);
  EXPECT_EQ(picture.Height, 20 * 8 * 3);
}

// A settings file a zoomed window wrote gives its zoom: the render is the window's export.
TEST(RenderZoomSettingsTest, TheZoomOfTheSettingsFileIsTheWindows) {
  TempFolder folder;
  WriteFileBytes(folder.File("data.bin"), CountingBytes(70000, 5));
  ProgramRun run;
  ASSERT_NO_FATAL_FAILURE(RunWindowThenRender(
      folder,
      [] {
        ViewState.BppMode = 8;
        ViewState.TileWidth = 24;
        ViewState.TileHeight = 12;
        ViewState.Zoom = 3;
        RenderPage(MainWindow);
      },
      &run));

  EXPECT_EQ(run.Status, 0) << run.Errors;
  const Bytes exported = ReadFileBytes(folder.File("window.bmp"));
  // 8 columns of 24 pixels and 13 rows of 12 lines, each pixel 3 x 3.
  ASSERT_EQ(ReadBmpPicture(exported).Width, 8 * 24 * 3);
  ASSERT_EQ(ReadBmpPicture(exported).Height, 13 * 12 * 3);
  EXPECT_EQ(ReadFileBytes(folder.File("render.bmp")), exported);
}

TEST(RenderZoomColumnsTest, ColumnsMustFitTheZoomedView) {
  TempFolder folder;
  WriteFileBytes(folder.File("data.bin"), CountingBytes(5000, 1));
  const ProgramRun run = RunProgram(TESSARINE_RENDER_PROGRAM,
                                    {"--tile", "8x8", "--zoom", "2", "--columns", "41",
                                     folder.File("data.bin"), "-o", folder.File("o.png")},
                                    folder.Path());
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Errors.find("--columns 41 does not fit: tiles 8 wide fit 40 to 320 pixels"),
            std::string::npos)
      << run.Errors;
}

}  // namespace
