// The About and Settings dialog procedures, run through the scripted dialog manager: what
// each answers, when it ends the dialog and with what value, and that Settings changes
// nothing.
#include "app/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/scripted/scripted_platform.h"
#include "resources/resource_ids.h"
#include "tests/support/temp_folder.h"
#include "view/view_state.h"

namespace {

constexpr uintptr_t kCheckBoxClick = 305;
// IDOK with a nonzero notification code in the high 16 bits: not a plain button click.
constexpr uintptr_t kOkWithNotification = (uintptr_t{1} << 16) | IDOK;

struct DialogCase {
  const char* Name;
  void (*Run)(WindowHandle window);
  const char* Template;
  std::vector<uintptr_t> Commands;  // sent after WM_INITDIALOG until the dialog ends
  std::vector<intptr_t> Answers;    // to WM_INITDIALOG, then to each command sent
  intptr_t Result;                  // -1 also when never ended
};

void PrintTo(const DialogCase& c, std::ostream* out) {
  *out << c.Name;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted::Reset();
    scripted::SetModulePath(folder_.File("tessarine"));
  }
  TempFolder folder_;
};

class DialogProcedureTest : public DialogTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogProcedureTest, AnswersAndEndsAsItsTableSays) {
  const DialogCase& c = GetParam();
  ASSERT_TRUE(StartUp(PlatformProgramInstance(), SW_SHOWNORMAL));
  scripted::QueueDialogCommands(c.Commands);

  c.Run(MainWindow);

  ASSERT_EQ(scripted::DialogBoxes().size(), 1u);
  const scripted::DialogBoxRecord& box = scripted::DialogBoxes()[0];
  EXPECT_EQ(box.TemplateName, c.Template);
  EXPECT_EQ(box.Owner, MainWindow);
  EXPECT_EQ(box.Answers, c.Answers);
  EXPECT_EQ(box.Result, c.Result);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DialogProcedureTest,
    ::testing::Values(
        DialogCase{"AboutOk", RunAboutDialog, "AboutDlg", {IDOK, IDOK}, {1, 1}, -1},
        // Esc and the close button deliver IDCANCEL: the About dialog ends as with OK.
        DialogCase{"AboutCancel", RunAboutDialog, "AboutDlg", {IDCANCEL, IDOK}, {1, 1}, -1},
        DialogCase{"AboutOtherCommands",
                   RunAboutDialog,
                   "AboutDlg",
                   {kCheckBoxClick, kOkWithNotification, 0, 3, IDOK},
                   {1, 0, 0, 0, 0, 1},
                   -1},
        DialogCase{"AboutNeverEnded", RunAboutDialog, "AboutDlg", {104}, {1, 0}, -1},
        DialogCase{"SettingsOk", RunSettingsDialog, "SettingsDlg", {IDOK, IDCANCEL}, {1, 1}, -1},
        DialogCase{"SettingsCancel", RunSettingsDialog, "SettingsDlg", {IDCANCEL, IDOK}, {1, 1}, 0},
        DialogCase{"SettingsCheckBoxIsNotHandled",
                   RunSettingsDialog,
                   "SettingsDlg",
                   {kCheckBoxClick, kCheckBoxClick, IDCANCEL},
                   {1, 0, 0, 1},
                   0},
        DialogCase{"SettingsOtherCommands",
                   RunSettingsDialog,
                   "SettingsDlg",
                   {kOkWithNotification, (uintptr_t{1} << 16) | IDCANCEL, 303, kCommandSettings},
                   {1, 0, 0, 0, 0},
                   -1}));

TEST(DialogProcedureMessagesTest, OnlyInitDialogAndButtonCommandsAreHandled) {
  // None of these ends a dialog, so no dialog is needed to ask.
  for (uint32_t message : {WM_PAINT, WM_CLOSE, WM_KEYDOWN, WM_CHAR, WM_DESTROY}) {
    for (uintptr_t wParam : {uintptr_t{0}, uintptr_t{IDOK}, uintptr_t{IDCANCEL}}) {
      EXPECT_EQ(AboutDialogProc(nullptr, message, wParam, 0), 0) << message << " " << wParam;
      EXPECT_EQ(SettingsDialogProc(nullptr, message, wParam, 0), 0) << message << " " << wParam;
    }
  }
  EXPECT_NE(AboutDialogProc(nullptr, WM_INITDIALOG, 0, 0), 0);
  EXPECT_NE(SettingsDialogProc(nullptr, WM_INITDIALOG, 0, 0), 0);
}

bool SameView(const ViewStateRecord& a, const ViewStateRecord& b) {
  return a.TileWidth == b.TileWidth && a.TileHeight == b.TileHeight && a.BppMode == b.BppMode &&
         a.Columns == b.Columns && a.DesiredColumns == b.DesiredColumns &&
         a.AutoAdjustColumns == b.AutoAdjustColumns && a.ViewOffset == b.ViewOffset &&
         a.Rows == b.Rows;
}

TEST_F(DialogTest, SettingsLeavesTheViewAndTheWrittenFileAsTheyWere) {
  const std::string settings = folder_.File("tessa.ini");
  const std::string start =
      "[VisualsSection]\nDefaultBPPMode=8\nDefaultTileWidth=16\nAutoAdjustColumns=0\n"
      "DefaultNumberOfColumns=3\nDefaultNumberOfRows=2\n";
  const std::vector<uint8_t> startBytes(start.begin(), start.end());

  // A run with nothing done in it.
  WriteFileBytes(settings, startBytes);
  ASSERT_EQ(TessarineMain(PlatformProgramInstance(), SW_SHOWNORMAL), 0);
  const std::vector<uint8_t> withoutDialog = ReadFileBytes(settings);

  // The same run with the Settings dialog used every way it can close.
  scripted::Reset();
  scripted::SetModulePath(folder_.File("tessarine"));
  ViewState = kInitialViewState;
  WriteFileBytes(settings, startBytes);
  ViewStateRecord before{};
  bool unchanged = false;
  scripted::QueueAction([&] { before = ViewState; });
  for (const std::vector<uintptr_t>& commands :
       {std::vector<uintptr_t>{kCheckBoxClick, IDOK}, std::vector<uintptr_t>{IDCANCEL},
        std::vector<uintptr_t>{kCheckBoxClick, kCheckBoxClick, IDCANCEL}}) {
    scripted::QueueDialogCommands(commands);
    scripted::QueueMessage(WM_COMMAND, kCommandSettings, 0);
  }
  scripted::QueueAction([&] { unchanged = SameView(before, ViewState); });
  ASSERT_EQ(TessarineMain(PlatformProgramInstance(), SW_SHOWNORMAL), 0);

  EXPECT_EQ(scripted::DialogBoxes().size(), 3u);
  EXPECT_TRUE(unchanged);
  EXPECT_EQ(ReadFileBytes(settings), withoutDialog);
  EXPECT_EQ(scripted::Titles().size(), 1u);  // nothing was redrawn
}

}  // namespace
