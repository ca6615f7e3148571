// The settings file on Linux's own kinds of files and limits: file systems and folders that
// cannot be written, permissions, file-size limits and FIFOs.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "tests/support/file_size_limit_child.h"
#include "tests/support/settings_test.h"
#include "tests/support/unprivileged.h"

namespace {

// --- Places that cannot be written --------------------------------------------------------------

TEST_F(SettingsTest, AReadOnlyFileSystemEndsTheRunNormally) {
  scripted::SetModulePath("/proc/self/tessarine");  // nobody can create a file there
  Key('5');

  EXPECT_EQ(Run(), 0);

  EXPECT_TRUE(scripted::MessageBoxes().empty());
  EXPECT_EQ(scripted::DestroyCount(), 1);
  EXPECT_FALSE(FileExists("/proc/self/tessa.ini"));
}

TEST_F(SettingsTest, AReadOnlyFolderEndsTheRunNormally) {
  RunWithoutRootPrivileges(folder_.Path(), [&] {
    chmod(folder_.File("bin").c_str(), 0555);

    EXPECT_EQ(Run(), 0);

    EXPECT_TRUE(scripted::MessageBoxes().empty());
    EXPECT_FALSE(FileExists(SettingsPath()));
  });
}

// An installed program: its folder is not the user's, so the user's own file holds the
// settings, created with its folders at exit and read at the next start.
TEST_F(SettingsTest, AProgramInAFolderThatCannotBeWrittenKeepsThemInTheUsersFile) {
  RunWithoutRootPrivileges(folder_.Path(), [&] {
    chmod(folder_.File("bin").c_str(), 0555);
    Key('5');
    Key('L');

    EXPECT_EQ(Run(), 0);

    EXPECT_TRUE(scripted::MessageBoxes().empty());
    EXPECT_FALSE(FileExists(SettingsPath()));
    const std::string text = ReadText(UserSettingsPath());
    EXPECT_NE(text.find("[VisualsSection]"), std::string::npos) << text;
    EXPECT_NE(text.find("DefaultBPPMode=16"), std::string::npos) << text;
    EXPECT_NE(text.find("DefaultTileWidth=640"), std::string::npos) << text;
    struct stat status {};
    ASSERT_EQ(stat(folder_.File("config/tessarine").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    StartAgain();
    EXPECT_EQ(ViewState.BppMode, 16);
  });
}

TEST_F(SettingsTest, AReadOnlyFileIsLeftAsItWas) {
  const std::string before = "[VisualsSection]\nDefaultBPPMode=8\n";
  WriteSettingsFile(before);
  RunWithoutRootPrivileges(folder_.Path(), [&] {
    chmod(SettingsPath().c_str(), 0444);
    Key('5');

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(SettingsText(), before);
  });
}

TEST_F(SettingsTest, AWriteThatRunsOutOfRoomAtExitKeepsTheOldFileWhole) {
  const std::string before =
      "; my notes\n[VisualsSection]\nDefaultBPPMode=8\nDefaultTileWidth=16\n[Other]\nkeep=1\n";
  WriteSettingsFile(before);
  Key('5');
  // The limit as a shell sets it: a write past it raises SIGXFSZ, which would end the run.
  RunInChildWithFileSizeLimit(
      16, [&] { EXPECT_EQ(Run(), 0); }, [&] { EXPECT_EQ(SettingsText(), before); });
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNotReplaced) {
  const std::string before = "[Other]\nprecious=1\n";
  WriteSettingsFile(before);
  RunWithoutRootPrivileges(folder_.Path(), [&] {
    chmod(SettingsPath().c_str(), 0200);

    EXPECT_EQ(Run(), 0);

    chmod(SettingsPath().c_str(), 0600);
    EXPECT_EQ(SettingsText(), before);
  });
}

// A FIFO has no writer or reader on the other end: opening it the ordinary way would wait
// forever, at start-up and again at exit.
TEST_F(SettingsTest, AFifoInPlaceOfTheFileIsNeitherReadNorWritten) {
  ASSERT_EQ(mkfifo(SettingsPath().c_str(), 0600), 0);

  EXPECT_EQ(Run(), 0);

  EXPECT_TRUE(std::filesystem::is_fifo(SettingsPath()));
}

}  // namespace
