// The view and range a render shows: the window's start-up view, a settings file's values as
// the window loads them, the options over both, columns fitted as a redraw fits them, and
// the rows of tiles a range needs.
#include "render/render_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace {

constexpr uint64_t kFileBytes = 100000;

// What is given: options on the command line (as parsed), and a settings file's values.
struct ViewCase {
  const char* Name;
  std::vector<const char*> Arguments;
  std::optional<SettingsRecord> Settings;
  // The sheet: {bpp, tile width, tile height, columns, tile rows, first byte, end byte}.
  std::vector<uint64_t> Sheet;
  std::string Problem = std::string();
};

void PrintTo(const ViewCase& c, std::ostream* out) {
  *out << c.Name;
}

SettingsRecord Settings(uint8_t bpp, uint16_t width, uint16_t height, uint8_t automatic,
                        uint8_t columns) {
  return SettingsRecord{"", "", "", bpp, width, height, automatic, columns, 7};
}

class RenderViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(RenderViewTest, FollowsTheWindowsRules) {
  const ViewCase& c = GetParam();
  std::vector<const char*> argv{"tessarine-render", "data.bin", "-o", "out.bmp"};
  argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
  RenderOptions options;
  std::string problem;
  ASSERT_TRUE(ParseRenderOptions(static_cast<int>(argv.size()), argv.data(), &options, &problem))
      << problem;
  TileSheet sheet{};

  const bool resolved = ResolveRenderSheet(options, c.Settings ? &*c.Settings : nullptr, kFileBytes,
                                           &sheet, &problem);

  if (!c.Problem.empty()) {
    EXPECT_FALSE(resolved);
    EXPECT_EQ(problem, c.Problem);
    return;
  }
  ASSERT_TRUE(resolved) << problem;
  const std::vector<uint64_t> got{sheet.BppMode,  sheet.TileWidth, sheet.TileHeight, sheet.Columns,
                                  sheet.TileRows, sheet.FirstByte, sheet.EndByte};
  EXPECT_EQ(got, c.Sheet);
}

INSTANTIATE_TEST_SUITE_P(
    Views, RenderViewTest,
    ::testing::Values(
        // The window's first run: 640 x 480 at 4 bits, one tile.
        ViewCase{"StartUpView", {}, std::nullopt, {4, 640, 480, 1, 1, 0, kFileBytes}},
        ViewCase{
            "FittedTo640By480", {"--tile", "8x8"}, std::nullopt, {4, 8, 8, 80, 60, 0, kFileBytes}},
        ViewCase{"FittingLeavesTheRest",
                 {"--bpp", "24", "--tile", "9x7"},
                 std::nullopt,
                 {24, 9, 7, 71, 68, 0, kFileBytes}},
        ViewCase{"FixedColumns",
                 {"--tile", "8x8", "--columns", "16"},
                 std::nullopt,
                 {4, 8, 8, 16, 60, 0, kFileBytes}},
        ViewCase{"AsManyColumnsAsFit",
                 {"--tile", "8x8", "--columns", "80"},
                 std::nullopt,
                 {4, 8, 8, 80, 60, 0, kFileBytes}},
        ViewCase{"Offset",
                 {"--offset", "0x40000", "--tile", "16x16"},
                 std::nullopt,
                 {4, 16, 16, 40, 30, 0x40000, kFileBytes}},
        ViewCase{"SettingsAsTheWindowLoadsThem",
                 {},
                 Settings(8, 16, 24, 0, 12),
                 {8, 16, 24, 12, 20, 0, kFileBytes}},
        // The window fits a wanted count that no longer fits to what does.
        ViewCase{"SettingsColumnsCutToWhatFits",
                 {},
                 Settings(2, 100, 10, 0, 9),
                 {2, 100, 10, 6, 48, 0, kFileBytes}},
        ViewCase{"SettingsFittingOnIgnoresTheirColumns",
                 {},
                 Settings(1, 32, 32, 255, 3),
                 {1, 32, 32, 20, 15, 0, kFileBytes}},
        ViewCase{"OptionsWinOverSettings",
                 {"--bpp", "16", "--columns", "2"},
                 Settings(8, 16, 16, 255, 40),
                 {16, 16, 16, 2, 30, 0, kFileBytes}},
        ViewCase{"TileOptionOverSettings",
                 {"--tile", "64x48"},
                 Settings(8, 16, 16, 0, 5),
                 {8, 64, 48, 5, 10, 0, kFileBytes}},
        ViewCase{"Pages",
                 {"--tile", "8x8", "--pages", "3"},
                 std::nullopt,
                 {4, 8, 8, 80, 180, 0, kFileBytes}},
        // Rows of 80 tiles of 32 bytes: 2560 bytes; 0x1300 bytes need two rows, the second
        // cut where the range ends.
        ViewCase{"ToAByte",
                 {"--tile", "8x8", "--offset", "0x100", "--to", "0x1400"},
                 std::nullopt,
                 {4, 8, 8, 80, 2, 0x100, 0x1400}},
        ViewCase{"ToOneByte", {"--tile", "8x8", "--to", "1"}, std::nullopt, {4, 8, 8, 80, 1, 0, 1}},
        ViewCase{"ToPastTheData",
                 {"--tile", "8x8", "--to", "200000"},
                 std::nullopt,
                 {4, 8, 8, 80, 79, 0, kFileBytes}},
        ViewCase{"ToTheEnd",
                 {"--tile", "8x8", "--offset", "1", "--to", "end"},
                 std::nullopt,
                 {4, 8, 8, 80, 40, 1, kFileBytes}},
        ViewCase{"PastFourGiB",
                 {"--bpp", "8", "--offset", "0x100000000", "--to", "0x100000001"},
                 std::nullopt,
                 {8, 640, 480, 1, 1, 0x100000000, kFileBytes}}),
    CaseName<ViewCase>);

INSTANTIATE_TEST_SUITE_P(
    Errors, RenderViewTest,
    ::testing::Values(
        ViewCase{"ColumnsPastWhatFits",
                 {"--tile", "8x8", "--columns", "81"},
                 std::nullopt,
                 {},
                 "--columns 81 does not fit: tiles 8 wide fit 80 to 640 pixels"},
        ViewCase{"SettingsBppNoneOfTheSix",
                 {},
                 Settings(3, 8, 8, 255, 1),
                 {},
                 "the settings file's bpp 3 is not 1, 2, 4, 8, 16 or 24: give --bpp"},
        ViewCase{"SettingsTileTooWide",
                 {},
                 Settings(8, 700, 8, 255, 1),
                 {},
                 "the settings file's tile 700x8 is not 8 to 640 wide and 1 to 480 high: give "
                 "--tile"},
        ViewCase{"SettingsTileNarrowerThanTheKeysAllow",
                 {"--bpp", "8"},
                 Settings(8, 3, 8, 255, 1),
                 {},
                 "the settings file's tile 3x8 is not 8 to 640 wide and 1 to 480 high: give "
                 "--tile"},
        ViewCase{"SettingsWithNoColumns",
                 {},
                 Settings(8, 8, 8, 0, 0),
                 {},
                 "the settings file gives 0 columns: give --columns"},
        ViewCase{"ToBeforeTheOffset",
                 {"--offset", "100", "--to", "100"},
                 std::nullopt,
                 {},
                 "--to must lie past --offset"},
        ViewCase{"ToTheEndFromPastIt",
                 {"--offset", "100000", "--to", "end"},
                 std::nullopt,
                 {},
                 "--to end: the offset is not before the end of the file (100000 bytes)"},
        ViewCase{"PagesPast64Bits",
                 {"--tile", "8x8", "--pages", "9223372036854775808"},
                 std::nullopt,
                 {},
                 "--pages 9223372036854775808 is more than any image holds"},
        ViewCase{"PastTheLargestPosition",
                 {"--offset", "0xffffffffffff0000"},
                 std::nullopt,
                 {},
                 "the range reaches past the largest 64-bit byte position"}),
    CaseName<ViewCase>);

// With a settings value the options replace, the rest of the file still counts.
TEST(RenderViewSettingsTest, ABadValueGivenAsAnOptionAsWellIsNoProblem) {
  const char* argv[] = {"tessarine-render", "d", "-o", "o.bmp", "--bpp", "8", "--tile", "8x8"};
  RenderOptions options;
  std::string problem;
  ASSERT_TRUE(ParseRenderOptions(8, argv, &options, &problem));
  const SettingsRecord settings = Settings(3, 700, 0, 0, 4);
  TileSheet sheet{};

  ASSERT_TRUE(ResolveRenderSheet(options, &settings, kFileBytes, &sheet, &problem)) << problem;

  EXPECT_EQ(sheet.Columns, 4u);
  EXPECT_EQ(sheet.TileRows, 60u);
}

}  // namespace
