// Every file command closes what it opened, on its failure paths as much as on success.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/export_bitmap_command.h"
#include "app/import_bitmap_command.h"
#include "app/data_file_commands.h"
#include "tests/support/file_commands_fixture.h"
#include "tests/support/file_size_limit.h"

namespace {

size_t OpenDescriptors() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

class OpenFilesTest : public FileCommandsFixture {
 protected:
  void SetUp() override {
    FileCommandsFixture::SetUp();
    WriteFileBytes(File("data.bin"), Pattern(3000));
    WriteFileBytes(File("not.bmp"), Pattern(100));
    std::filesystem::create_directory(File("folder"));
    ASSERT_EQ(mkfifo(File("fifo").c_str(), 0600), 0);
    // Sparse: no disk space is taken.
    const int descriptor = open(File("huge.bin").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(ftruncate(descriptor, off_t{1} << 32), 0);
    close(descriptor);
  }

  static void Run(void (*command)(WindowHandle), const std::string& path) {
    scripted::QueueFileChoice(path);
    command(MainWindow);
  }

  // Each command on each of its paths once: success, a target that cannot be opened, a
  // failed write, and for Open the file too large to load.
  void RunEveryPath() {
    for (const char* name : {"missing.bin", "folder", "fifo", "huge.bin", "data.bin"}) {
      Run(OpenDataFile, File(name));
    }
    for (const std::string& target : {File("folder"), File("fifo"), std::string("/dev/full")}) {
      Run(SaveDataFileAs, target);
      Run(ExportBitmap, target);
    }
    RunWithFileSizeLimit(1000, [&] {
      Run(SaveDataFileAs, File("copy.bin"));
      Run(ExportBitmap, File("page.bmp"));
    });
    Run(SaveDataFileAs, File("copy.bin"));
    SaveDataFile(MainWindow);
    Run(ExportBitmap, File("page.bmp"));
    for (const char* name : {"missing.bmp", "folder", "fifo", "not.bmp", "page.bmp"}) {
      Run(CheckImportBitmap, File(name));
    }
  }
};

TEST_F(OpenFilesTest, NoPathOfAnyCommandLeavesAFileOpen) {
  RunEveryPath();  // anything opened once and kept on purpose is open from here on
  const size_t messages = scripted::MessageBoxes().size();
  const size_t before = OpenDescriptors();

  RunEveryPath();

  EXPECT_EQ(OpenDescriptors(), before);
  // Every failure above was reached: each pass shows the same sixteen messages.
  EXPECT_EQ(messages, 16u);
  EXPECT_EQ(scripted::MessageBoxes().size(), 2 * messages);
  EXPECT_EQ(ReadFileBytes(File("copy.bin")), Pattern(3000));
}

}  // namespace
