// The settings file's text read into a record and written back, without a program around it:
// the record holds what the file says (folders whole, numbers cut to their fields), and a
// merged text reads back as the record it was made from.
#include "files/settings_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"

namespace {

struct RecordCase {
  const char* Name;
  std::string Text;
  unsigned BppMode, TileWidth, TileHeight, AutoAdjustColumns, Columns, Rows;
  std::string TilePath;
};

void PrintTo(const RecordCase& c, std::ostream* out) {
  *out << c.Name;
}

class SettingsRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(SettingsRecordTest, ReadsTheNineKeys) {
  const RecordCase& c = GetParam();
  const SettingsRecord record = ReadSettingsRecord(c.Text.data(), c.Text.size());
  EXPECT_EQ(record.BppMode, c.BppMode);
  EXPECT_EQ(record.TileWidth, c.TileWidth);
  EXPECT_EQ(record.TileHeight, c.TileHeight);
  EXPECT_EQ(record.AutoAdjustColumns, c.AutoAdjustColumns);
  EXPECT_EQ(record.Columns, c.Columns);
  EXPECT_EQ(record.Rows, c.Rows);
  EXPECT_EQ(record.TilePath, c.TilePath);
}

const std::string kLongFolder = "/" + std::string(400, 'd') + "/";

INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsRecordTest,
    ::testing::Values(
        RecordCase{"Nothing", "", 4, 640, 480, 255, 1, 1, ""},
        RecordCase{"AsTheWindowWritesIt",
                   "[GeneralSection]\nTilePath=/roms/\n[VisualsSection]\nDefaultBPPMode=2\n"
                   "DefaultTileWidth=16\nDefaultTileHeight=8\nAutoAdjustColumns=0\n"
                   "DefaultNumberOfColumns=12\nDefaultNumberOfRows=60\n",
                   2, 16, 8, 0, 12, 60, "/roms/"},
        // The record keeps the whole folder; the window keeps 259 characters of it.
        RecordCase{"LongFolderKeptWhole", "[GeneralSection]\nTilePath=" + kLongFolder + "\n", 4,
                   640, 480, 255, 1, 1, kLongFolder},
        RecordCase{"LowBitsAndReplacedValues",
                   "[VisualsSection]\nDefaultBPPMode=265\nDefaultTileWidth=65538\n"
                   "DefaultTileHeight=65536\nDefaultNumberOfColumns=-1\n",
                   4, 640, 480, 255, 255, 1, ""}),
    CaseName<RecordCase>);

TEST(SettingsTextTest, MergedTextReadsBackAndKeepsTheRest) {
  const std::string existing =
      "; mine\n[Other]\nKey=kept\n[VisualsSection]\nDefaultBPPMode=1\nUnknown=also kept\n";
  SettingsRecord values{"/t/", "/p/", "", 24, 9, 7, 0, 3, 68};

  const std::string merged = MergeSettingsText(existing, values);
  const SettingsRecord read = ReadSettingsRecord(merged.data(), merged.size());

  EXPECT_EQ(read.TilePath, "/t/");
  EXPECT_EQ(read.PalettePath, "/p/");
  EXPECT_EQ(read.BitmapPath, "");
  EXPECT_EQ(read.BppMode, 24);
  EXPECT_EQ(read.TileWidth, 9);
  EXPECT_EQ(read.TileHeight, 7);
  EXPECT_EQ(read.AutoAdjustColumns, 0);
  EXPECT_EQ(read.Columns, 3);
  EXPECT_EQ(read.Rows, 68);
  for (const char* kept : {"; mine", "[Other]", "Key=kept", "Unknown=also kept"}) {
    EXPECT_NE(merged.find(kept), std::string::npos) << kept;
  }
  EXPECT_EQ(merged.find("DefaultBPPMode=1\n"), std::string::npos);
}

}  // namespace
