// Import Bitmap on a FIFO: no writer would make a plain open wait forever.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/import_bitmap_command.h"
#include "tests/support/file_commands_fixture.h"

namespace {

class ImportFifoTest : public FileCommandsFixture {};

TEST_F(ImportFifoTest, GivesErrorOpeningFileAtOnce) {
  ASSERT_EQ(mkfifo(File("fifo").c_str(), 0600), 0);
  scripted::QueueFileChoice(File("fifo"));

  CheckImportBitmap(MainWindow);

  EXPECT_EQ(Messages(), std::vector<std::string>{"Error opening file"});
}

}  // namespace
