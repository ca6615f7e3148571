// A whole run of the Windows program whose folder takes no file, as an installed copy's under
// Program Files: the settings go to %APPDATA%\Tessarine\tessarine.ini, whose folder the first
// exit makes, and the next start reads them from there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/settings.h"
#include "tests/support/settings_test.h"

namespace {

class InstalledSettingsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    SetTestVariable("APPDATA", folder_.File("roaming").c_str());
    std::filesystem::create_directory(folder_.File("roaming"));
    // A folder that is not there takes no file, as one the user may not write.
    scripted::SetModulePath(folder_.File("Program Files/Tessarine/tessarine.exe"));
  }
  void TearDown() override { SetTestVariable("APPDATA", old_.c_str()); }

  std::string old_ = std::getenv("APPDATA") ? std::getenv("APPDATA") : "";
};

TEST_F(InstalledSettingsTest, GoToTheUsersApplicationDataAndComeBack) {
  const std::string file = folder_.File("roaming") + "\\Tessarine\\tessarine.ini";
  Key('5');

  EXPECT_EQ(Run(), 0);

  EXPECT_TRUE(scripted::MessageBoxes().empty());
  EXPECT_TRUE(std::filesystem::is_directory(folder_.File("roaming/Tessarine")));
  const std::map<std::string, std::string> values = Values(ReadText(file));
  EXPECT_EQ(values.size(), 9u);
  EXPECT_EQ(values.at("DefaultBPPMode"), "16");
  EXPECT_EQ(values.at("DefaultTileWidth"), "640");
  EXPECT_FALSE(FileExists(folder_.File("Program Files")));

  scripted::Reset();
  ViewState = kInitialViewState;
  scripted::SetModulePath(folder_.File("Program Files/Tessarine/tessarine.exe"));
  ASSERT_TRUE(StartUp(PlatformProgramInstance(), SW_SHOWNORMAL));
  EXPECT_EQ(ViewState.BppMode, 16);
}

}  // namespace
