// Where the settings file lives on Windows: beside a copy of the program whose folder takes
// it (the portable zip), in %APPDATA%\Tessarine for an installed one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/settings_location.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_environment.h"

namespace {

struct AppDataCase {
  const char* AppData;  // null: unset
  const char* File;
};

TEST(UserSettingsFileTest, TheUsersApplicationDataFolder) {
  const AppDataCase cases[] = {
      {"C:\\Users\\me\\AppData\\Roaming",
       "C:\\Users\\me\\AppData\\Roaming\\Tessarine\\tessarine.ini"},
      {"C:\\Users\\me\\AppData\\Roaming\\",
       "C:\\Users\\me\\AppData\\Roaming\\Tessarine\\tessarine.ini"},
      {"\\\\server\\home\\me", "\\\\server\\home\\me\\Tessarine\\tessarine.ini"},
      {"D:\\Profil \xc3\xa9t\xc3\xa9", "D:\\Profil \xc3\xa9t\xc3\xa9\\Tessarine\\tessarine.ini"},
      // Not absolute, or none: no settings file rather than one in the working folder.
      {"AppData", ""},
      {"", ""},
      {nullptr, ""},
  };
  const std::string old = std::getenv("APPDATA") ? std::getenv("APPDATA") : "";
  for (const AppDataCase& c : cases) {
    SetTestVariable("APPDATA", c.AppData);
    EXPECT_EQ(UserSettingsFile(), c.File) << (c.AppData ? c.AppData : "(unset)");
  }
  SetTestVariable("APPDATA", old.c_str());
}

class ChooseSettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_.File("bin"));
    SetTestVariable("APPDATA", "C:\\users\\test\\AppData\\Roaming");
  }
  void TearDown() override { SetTestVariable("APPDATA", old_.c_str()); }

  TempFolder folder_;
  std::string old_ = std::getenv("APPDATA") ? std::getenv("APPDATA") : "";
};

TEST_F(ChooseSettingsFileTest, AFolderThatTakesAFileKeepsItBesideTheProgram) {
  EXPECT_EQ(ChooseSettingsFile(folder_.File("bin\\tessarine.exe")),
            folder_.File("bin\\tessarine.ini"));
  EXPECT_TRUE(std::filesystem::is_empty(folder_.File("bin"))) << "the probe was left behind";
}

TEST_F(ChooseSettingsFileTest, AFolderThatTakesNoFileSendsItToTheUsersFolder) {
  WriteFileBytes(folder_.File("plain"), {});
  for (const char* module : {"missing\\tessarine.exe", "plain\\tessarine.exe"}) {
    EXPECT_EQ(ChooseSettingsFile(folder_.File(module)),
              "C:\\users\\test\\AppData\\Roaming\\Tessarine\\tessarine.ini")
        << module;
  }
}

// Writable or not, a folder under the system's program folders holds an installed copy; a
// settings file already beside it is still used.
TEST_F(ChooseSettingsFileTest, AnInstalledCopyKeepsItInTheUsersFolder) {
  const std::string old = std::getenv("ProgramFiles") ? std::getenv("ProgramFiles") : "";
  std::filesystem::create_directory(folder_.File("bin\\Tessarine"));
  std::filesystem::create_directory(folder_.File("binary"));
  const std::string user = "C:\\users\\test\\AppData\\Roaming\\Tessarine\\tessarine.ini";
  std::string root = folder_.File("BIN");
  const struct {
    const char* Module;
    std::string Expected;
  } cases[] = {
      {"bin\\Tessarine\\tessarine.exe", user},
      {"bin\\tessarine.exe", user},
      {"binary\\tessarine.exe", folder_.File("binary\\tessarine.ini")},  // beside, not inside
  };
  SetTestVariable("ProgramFiles", root.c_str());
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseSettingsFile(folder_.File(c.Module)), c.Expected) << c.Module;
  }
  WriteFileBytes(folder_.File("bin\\Tessarine\\tessarine.ini"), {});
  EXPECT_EQ(ChooseSettingsFile(folder_.File("bin\\Tessarine\\tessarine.exe")),
            folder_.File("bin\\Tessarine\\tessarine.ini"));
  SetTestVariable("ProgramFiles", old.c_str());
}

TEST_F(ChooseSettingsFileTest, NoModulePathMeansNoSettingsFile) {
  EXPECT_EQ(ChooseSettingsFile(""), "");
}

TEST(CreateFoldersForTest, MakesTheMissingFoldersAndFailsUnderAFile) {
  TempFolder folder;
  const std::string file = folder.File("a\\b\\Tessarine\\tessarine.ini");

  ASSERT_TRUE(CreateFoldersFor(file));

  for (const char* made : {"a", "a/b", "a/b/Tessarine"}) {
    EXPECT_TRUE(std::filesystem::is_directory(folder.File(made))) << made;
  }
  EXPECT_FALSE(FileExists(file));
  EXPECT_TRUE(CreateFoldersFor(file));  // already there
  WriteFileBytes(folder.File("plain"), {});
  EXPECT_FALSE(CreateFoldersFor(folder.File("plain\\sub\\tessarine.ini")));
}

}  // namespace
