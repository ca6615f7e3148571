// A FIFO has no length to read a window of, and opening one must not wait for a writer.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "files/input_windows.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(InputWindowsTest, AFifoIsRefusedAtOnce) {
  TempFolder folder;
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0600), 0);
  InputWindows windows;

  EXPECT_FALSE(OpenInputWindows(folder.File("fifo").c_str(), &windows));

  EXPECT_EQ(windows.File, nullptr);
}

}  // namespace
