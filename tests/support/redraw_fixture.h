// A fixture for handlers that end by redrawing: the library, its `screen`, the WorkBitmap,
// a scripted main window and a DataBuffer, set up by hand without the rest of start-up.
// Header only: the test executable links the view and data libraries it names.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "data/data_buffer.h"
#include "platform/platform.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/support/test_bytes.h"
#include "view/view_state.h"
#include "view/work_bitmap.h"

class RedrawFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    set_color_depth(24);
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    scripted::Reset();
    ASSERT_TRUE(PlatformRegisterWindowClass(
        WindowClass{"TessarineTest", PlatformDefaultWindowProc, 0, 0, true, false}));
    window_ = PlatformCreateMainWindow("TessarineTest", "Tessarine", 0, 0);
    ASSERT_NE(window_, nullptr);
    titlesAtStart_ = scripted::Titles().size();
    ASSERT_EQ(PlatformSetGraphicsMode(kViewWidth, kViewHeight), 0);
    WorkBitmap = create_bitmap(kViewWidth, kViewHeight);
    ASSERT_NE(WorkBitmap, nullptr);
    ViewState = kInitialViewState;
    ReleaseDataBuffer();
  }

  void TearDown() override {
    ReleaseDataBuffer();
    destroy_bitmap(WorkBitmap);
    WorkBitmap = nullptr;
    destroy_bitmap(screen);
    screen = nullptr;
  }

  // Replaces the DataBuffer with `count` bytes, as an Open of such a file would; 0 leaves it
  // empty, as with no file loaded.
  static void LoadBytes(uint32_t count) {
    ReleaseDataBuffer();
    if (count != 0) {
      LoadDataBuffer(CountingBytes(count));
    }
  }

  // Titles set since the window was created: RenderPage sets one per redraw.
  size_t TitlesSet() const { return scripted::Titles().size() - titlesAtStart_; }

  // A redraw is RenderPage (one title) followed by PresentPage (one presentation).
  void ExpectRedraws(int count) const {
    EXPECT_EQ(scripted::PresentCount(), count) << "presentations";
    EXPECT_EQ(TitlesSet(), static_cast<size_t>(count)) << "titles set";
  }

  static void ExpectViewState(const ViewStateRecord& expected) {
    EXPECT_EQ(ViewState.TileWidth, expected.TileWidth) << "TileWidth";
    EXPECT_EQ(ViewState.TileHeight, expected.TileHeight) << "TileHeight";
    // The 8-bit fields are compared as numbers so failures print them as such.
    EXPECT_EQ(+ViewState.BppMode, +expected.BppMode) << "BppMode";
    EXPECT_EQ(+ViewState.Columns, +expected.Columns) << "Columns";
    EXPECT_EQ(+ViewState.DesiredColumns, +expected.DesiredColumns) << "DesiredColumns";
    EXPECT_EQ(+ViewState.AutoAdjustColumns, +expected.AutoAdjustColumns) << "AutoAdjustColumns";
    EXPECT_EQ(ViewState.ViewOffset, expected.ViewOffset) << "ViewOffset";
    EXPECT_EQ(ViewState.Rows, expected.Rows) << "Rows";
  }

  WindowHandle window_ = nullptr;
  size_t titlesAtStart_ = 0;
};
