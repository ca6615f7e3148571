// Export Bitmap under a file-size limit, keeping the target's permissions.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/export_bitmap_command.h"
#include "tests/support/bitmap_export_test.h"
#include "tests/support/file_size_limit.h"

namespace {

TEST_F(BitmapExportTest, AFailedWriteKeepsTheOldFileAndItsPermissions) {
  ShowPage({"Mode24", 24, 8, 8, 100, 0});  // 921,654 bytes to write
  const std::string path = File("page.bmp");
  WriteFileBytes(path, {1, 2, 3});
  ASSERT_EQ(chmod(path.c_str(), 0604), 0);

  ASSERT_NO_FATAL_FAILURE(RunWithFileSizeLimit(100000, [&] { Export(path); }));

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error saving file"});
  EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"page.bmp"});

  Export(path);  // without the limit it goes through and keeps the permissions

  EXPECT_EQ(ReadFileBytes(path).size(), 54u + 640 * 480 * 3);
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
}

}  // namespace
