// The settings' values in the view: what a read file sets, what a written one keeps.
#include "files/settings_view.h"

#include <gtest/gtest.h>

#include "view/view_state.h"

namespace {

TEST(SettingsViewTest, ASettingsRecordSetsTheViewButItsOffset) {
  ViewState = kInitialViewState;
  ViewState.ViewOffset = 0x1234;
  ViewState.DesiredColumns = 9;
  const SettingsRecord settings{"t/", "p/", "b/", 16, 24, 9, 0, 7, 33};

  PutSettingsInView(settings);

  EXPECT_EQ(ViewState.BppMode, 16);
  EXPECT_EQ(ViewState.TileWidth, 24);
  EXPECT_EQ(ViewState.TileHeight, 9);
  EXPECT_EQ(ViewState.AutoAdjustColumns, 0);
  EXPECT_EQ(ViewState.Columns, 7);
  EXPECT_EQ(ViewState.DesiredColumns, 7);  // the columns drawn become the columns wanted
  EXPECT_EQ(ViewState.Rows, 33);
  EXPECT_EQ(ViewState.ViewOffset, 0x1234u);
  ViewState = kInitialViewState;
}

TEST(SettingsViewTest, TheViewGivesBackItsValuesAndLeavesTheFolders) {
  ViewState = ViewStateRecord{13, 5, 2, 48, 3, 1, 99, 96};
  SettingsRecord settings{"t/", "p/", "b/", 0, 0, 0, 0, 0, 0};

  TakeViewSettings(&settings);

  EXPECT_EQ(settings.TilePath, "t/");
  EXPECT_EQ(settings.PalettePath, "p/");
  EXPECT_EQ(settings.BitmapPath, "b/");
  EXPECT_EQ(settings.BppMode, 2);
  EXPECT_EQ(settings.TileWidth, 13);
  EXPECT_EQ(settings.TileHeight, 5);
  EXPECT_EQ(settings.AutoAdjustColumns, 1);
  EXPECT_EQ(settings.Columns, 48);  // drawn, not wanted
  EXPECT_EQ(settings.Rows, 96);
  ViewState = kInitialViewState;
}

}  // namespace
