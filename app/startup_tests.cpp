// Start-up order, the failure table, the message loop and the end of the run, driven
// through the scripted backend.
#include "app/startup.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/data_buffer.h"
#include "platform/scripted/scripted_platform.h"
#include "resources/resource_ids.h"
#include "tests/support/temp_folder.h"
#include "view/work_bitmap.h"

namespace {

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted::Reset();
    scripted::SetModulePath(folder_.File("tessarine"));
  }
  std::string SettingsFile() const { return folder_.File("tessa.ini"); }
  int Run() { return TessarineMain(PlatformProgramInstance(), SW_SHOWNORMAL); }

  TempFolder folder_;
};

std::vector<std::string> MessageTexts() {
  std::vector<std::string> texts;
  for (const auto& box : scripted::MessageBoxes()) {
    texts.push_back(box.Text);
  }
  return texts;
}

struct FailureCase {
  const char* Name;
  scripted::FailStep Step;
  const char* Message;  // nullptr: gives up without a message
  bool WindowShown;
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
  *out << failure.Name;
}

class StartUpFailureTest : public StartUpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartUpFailureTest, GivesUpWithItsMessageAndWritesNoSettings) {
  const FailureCase& failure = GetParam();
  scripted::FailAt(failure.Step);

  EXPECT_EQ(Run(), 0);

  const std::vector<std::string> expected =
      failure.Message ? std::vector<std::string>{failure.Message} : std::vector<std::string>{};
  EXPECT_EQ(MessageTexts(), expected);
  for (const auto& box : scripted::MessageBoxes()) {
    EXPECT_EQ(box.Caption, "Error");
    EXPECT_EQ(box.Flags, MB_ICONINFORMATION);
    EXPECT_NE(box.Owner, nullptr);
  }
  // The window stays up behind the message until the process ends; the loop never ran.
  EXPECT_EQ(scripted::MainWindowExists(), failure.WindowShown);
  EXPECT_EQ(scripted::DestroyCount(), 0);
  EXPECT_EQ(scripted::PollCount(), 0);
  EXPECT_FALSE(FileExists(SettingsFile()));
}

INSTANTIATE_TEST_SUITE_P(
    FailureTable, StartUpFailureTest,
    ::testing::Values(
        FailureCase{"RegisterClass", scripted::FailStep::RegisterClass, nullptr, false},
        FailureCase{"CreateWindow", scripted::FailStep::CreateWindow, nullptr, false},
        FailureCase{"GraphicsMode", scripted::FailStep::GraphicsMode, "Error Setting up Graphics",
                    true},
        FailureCase{"DisplaySwitch", scripted::FailStep::DisplaySwitch,
                    "Error setting up display switch mode", true},
        FailureCase{"Mouse", scripted::FailStep::Mouse, "Error Setting up Mouse API", true}),
    [](const ::testing::TestParamInfo<FailureCase>& step) { return std::string(step.param.Name); });

TEST_F(StartUpTest, TimerFailureSkipsTheMouseAndTheProgramRuns) {
  scripted::FailAt(scripted::FailStep::Timer);
  bool ranInLoop = false;
  scripted::QueueAction([&] { ranInLoop = WorkBitmap != nullptr; });

  EXPECT_EQ(Run(), 0);

  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Error Setting up Timer API"});
  EXPECT_FALSE(scripted::MouseInstalled());
  EXPECT_TRUE(ranInLoop);
  EXPECT_EQ(scripted::DestroyCount(), 1);
  EXPECT_TRUE(FileExists(SettingsFile()));
}

TEST_F(StartUpTest, FirstStartShowsTitleBlackViewAndOnlyFourItemsEnabled) {
  ASSERT_TRUE(StartUp(PlatformProgramInstance(), SW_SHOWNORMAL));

  EXPECT_EQ(scripted::CurrentTitle(), "Tessarine");
  EXPECT_TRUE(scripted::MouseInstalled());
  EXPECT_TRUE(scripted::MessageBoxes().empty());
  for (uint16_t id : {kCommandOpen, kCommandSettings, kCommandExit, kCommandAbout}) {
    EXPECT_TRUE(scripted::MenuItemEnabled(id)) << id;
  }
  for (uint16_t id : {kCommandSave, kCommandSaveAs, kCommandLoadPalette, kCommandImportBitmap,
                      kCommandExportBitmap}) {
    EXPECT_FALSE(scripted::MenuItemEnabled(id)) << id;
  }
  // Nothing is drawn before the first command that redraws.
  EXPECT_EQ(scripted::PresentCount(), 0);
  ASSERT_NE(WorkBitmap, nullptr);
  EXPECT_EQ(bitmap_color_depth(WorkBitmap), 24);
  EXPECT_EQ(WorkBitmap->w, 640);
  EXPECT_EQ(WorkBitmap->h, 480);
  ASSERT_NE(ScratchPad, nullptr);
  EXPECT_EQ(ProgramInstance, PlatformProgramInstance());
}

TEST_F(StartUpTest, SettingsAreWrittenOnceAfterTheLoop) {
  bool existedDuringLoop = true;
  scripted::QueueAction([&] { existedDuringLoop = FileExists(SettingsFile()); });

  EXPECT_EQ(Run(), 0);

  EXPECT_FALSE(existedDuringLoop);
  EXPECT_TRUE(FileExists(SettingsFile()));
  EXPECT_EQ(scripted::DestroyCount(), 1);
}

TEST_F(StartUpTest, DestroyReleasesBuffersAndBitmap) {
  ASSERT_TRUE(StartUp(PlatformProgramInstance(), SW_SHOWNORMAL));
  DataBuffer.Block = static_cast<uint8_t*>(std::malloc(16));
  DataBuffer.Count = 16;

  PlatformDestroyWindow(MainWindow);

  EXPECT_EQ(DataBuffer.Block, nullptr);
  EXPECT_EQ(DataBuffer.Count, 0u);
  EXPECT_EQ(ScratchPad, nullptr);
  EXPECT_EQ(WorkBitmap, nullptr);
  Message message{};
  int exitCode = -1;
  EXPECT_FALSE(PlatformGetMessage(&message, &exitCode));
  EXPECT_EQ(exitCode, 0);
}

TEST_F(StartUpTest, LoopPollsInputOncePerMessage) {
  scripted::QueueMessage(WM_MOVE, 0, 0);
  scripted::QueueMessage(WM_SIZE, 0, 0);

  EXPECT_EQ(Run(), 0);

  // The two queued messages and the closing WM_CLOSE.
  EXPECT_EQ(scripted::PollCount(), 3);
}

}  // namespace
