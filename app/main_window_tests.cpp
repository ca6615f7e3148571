// The window procedure's message branches and the menu command table.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <iterator>

#include "app/startup.h"
#include "files/file_dialogs.h"
#include "platform/scripted/scripted_platform.h"
#include "resources/resource_ids.h"
#include "tests/support/temp_folder.h"
#include "view/view_state.h"

namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted::Reset();
    scripted::SetModulePath(folder_.File("tessarine"));
    ASSERT_TRUE(StartUp(PlatformProgramInstance(), SW_SHOWNORMAL));
  }
  TempFolder folder_;
};

TEST_F(MainWindowTest, ExitCommandPostsCloseAndTheRunEnds) {
  EXPECT_EQ(MainWindowProc(MainWindow, WM_COMMAND, kCommandExit, 0), 0);
  EXPECT_TRUE(scripted::MainWindowExists());  // posted, not yet handled

  EXPECT_EQ(RunMessageLoop(), 0);

  EXPECT_FALSE(scripted::MainWindowExists());
  EXPECT_EQ(scripted::DestroyCount(), 1);
}

TEST_F(MainWindowTest, CommandIdIsTakenFromTheLowSixteenBitsOnly) {
  MainWindowProc(MainWindow, WM_COMMAND, MakeLong(kCommandExit, 1), 0);
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(scripted::DestroyCount(), 1);
}

TEST_F(MainWindowTest, CommandsOutsideTheTableDoNothing) {
  for (uintptr_t id : {uintptr_t{0}, uintptr_t{40000}, uintptr_t{40010}, uintptr_t{0xFFFF}}) {
    EXPECT_EQ(MainWindowProc(MainWindow, WM_COMMAND, id, 0), 0) << id;
  }
  EXPECT_TRUE(scripted::MessageBoxes().empty());
  EXPECT_TRUE(scripted::FileDialogs().empty());
  EXPECT_TRUE(scripted::DialogBoxes().empty());
  EXPECT_EQ(scripted::Titles().size(), 1u);
  EXPECT_TRUE(scripted::MainWindowExists());
}

TEST_F(MainWindowTest, MoveSizePaintAndMinMaxNeitherDrawNorRecompute) {
  ViewState.Rows = 7;
  for (uint32_t message : {WM_MOVE, WM_SIZE, WM_PAINT, WM_GETMINMAXINFO}) {
    EXPECT_EQ(MainWindowProc(MainWindow, message, 0, MakeLong(800, 600)), 0) << message;
  }
  EXPECT_EQ(scripted::PresentCount(), 0);
  EXPECT_EQ(scripted::Titles().size(), 1u);
  EXPECT_EQ(ViewState.Rows, 7);
}

TEST_F(MainWindowTest, CloseGoesToDefaultHandlingWhichDestroysTheWindow) {
  EXPECT_EQ(MainWindowProc(MainWindow, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(scripted::MainWindowExists());
  EXPECT_EQ(scripted::DestroyCount(), 1);
}

TEST_F(MainWindowTest, FileCommandsOpenTheirDialogs) {
  struct Case {
    uint16_t Command;
    bool Save;
    const FileDialog* Dialog;
  };
  const Case cases[] = {
      {kCommandOpen, false, &TileFileDialog},
      {kCommandSaveAs, true, &TileFileDialog},
      {kCommandLoadPalette, false, &PaletteFileDialog},
      {kCommandImportBitmap, false, &BitmapFileDialog},
      {kCommandExportBitmap, true, &BitmapFileDialog},
  };
  for (const Case& c : cases) {
    MainWindowProc(MainWindow, WM_COMMAND, c.Command, 0);
  }
  const auto& shown = scripted::FileDialogs();
  ASSERT_EQ(shown.size(), std::size(cases));
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].Save, cases[i].Save) << cases[i].Command;
    EXPECT_EQ(shown[i].Dialog, cases[i].Dialog) << cases[i].Command;
  }
  // Every dialog was cancelled: nothing to report.
  EXPECT_TRUE(scripted::MessageBoxes().empty());
}

TEST_F(MainWindowTest, DialogCommandsRunTheirTemplatesOwnedByTheMainWindow) {
  scripted::QueueDialogCommands({IDOK});
  scripted::QueueDialogCommands({IDCANCEL});
  MainWindowProc(MainWindow, WM_COMMAND, kCommandAbout, 0);
  MainWindowProc(MainWindow, WM_COMMAND, kCommandSettings, 0);

  const auto& dialogs = scripted::DialogBoxes();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].TemplateName, "AboutDlg");
  EXPECT_EQ(dialogs[1].TemplateName, "SettingsDlg");
  for (const auto& dialog : dialogs) {
    EXPECT_EQ(dialog.Owner, MainWindow);
  }
}

}  // namespace
