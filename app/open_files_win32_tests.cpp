// Every file command closes what it opened on Windows too, on the paths Windows' own calls
// take: a target held open by another program, a read-only one, a device name, a Unicode name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/data_file_commands.h"
#include "app/export_bitmap_command.h"
#include "app/import_bitmap_command.h"
#include "tests/support/file_commands_fixture.h"
#include "tests/support/open_descriptors.h"
#include "tests/support/windows_files.h"

namespace {

class OpenHandlesTest : public FileCommandsFixture {
 protected:
  void SetUp() override {
    FileCommandsFixture::SetUp();
    WriteFileBytes(File("data.bin"), Pattern(3000));
    WriteFileBytes(File("held.bin"), Pattern(10));
    WriteFileBytes(File("read-only.bin"), Pattern(10));
    ASSERT_TRUE(MarkReadOnly(File("read-only.bin"), true));
    std::filesystem::create_directory(File("folder"));
    // Sparse: no disk space is taken.
    WriteFileBytes(File("huge.bin"), {});
    std::filesystem::resize_file(File("huge.bin"), uint64_t{1} << 32);
  }
  void TearDown() override {
    MarkReadOnly(File("read-only.bin"), false);
    FileCommandsFixture::TearDown();
  }

  static void Run(void (*command)(WindowHandle), const std::string& path) {
    scripted::QueueFileChoice(path);
    command(MainWindow);
  }

  // Each command on each of its paths once, with held.bin held by another program.
  void RunEveryPath() {
    HeldOpenFile other(File("held.bin"), false);
    ASSERT_TRUE(other.Held());
    for (const char* name : {"missing.bin", "folder", "huge.bin", "held.bin", "data.bin"}) {
      Run(OpenDataFile, File(name));
    }
    for (const std::string& target :
         {File("folder"), File("held.bin"), File("read-only.bin"), std::string("NUL")}) {
      Run(SaveDataFileAs, target);
      Run(ExportBitmap, target);
    }
    Run(SaveDataFileAs, File("copy \xc3\xa9.bin"));
    SaveDataFile(MainWindow);
    Run(ExportBitmap, File("page \xc3\xa9.bmp"));
    for (const char* name :
         {"missing.bmp", "folder", "held.bin", "data.bin", "page \xc3\xa9.bmp"}) {
      Run(CheckImportBitmap, File(name));
    }
  }
};

TEST_F(OpenHandlesTest, NoPathOfAnyCommandLeavesAFileOpen) {
  RunEveryPath();  // anything opened once and kept on purpose is open from here on
  const size_t messages = scripted::MessageBoxes().size();
  const int before = OpenDescriptors();

  RunEveryPath();

  EXPECT_EQ(OpenDescriptors(), before);
  // Every failure above was reached: each pass shows the same messages.
  EXPECT_EQ(messages, 16u);
  EXPECT_EQ(scripted::MessageBoxes().size(), 2 * messages);
  EXPECT_EQ(ReadFileBytes(File("copy \xc3\xa9.bin")), Pattern(3000));
  EXPECT_EQ(ReadFileBytes(File("held.bin")), Pattern(10));
}

}  // namespace
