// Reading an opened input file: whole when it holds enough, up to its end when it is short.
#include "files/input_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"

namespace {

TEST(InputFileTest, ReadsTheCountAndLeavesTheRestUnread) {
  TempFolder folder;
  const std::vector<uint8_t> bytes = CountingBytes(1000);
  WriteFileBytes(folder.File("data.bin"), bytes);
  uint64_t length = 0;
  std::FILE* file = OpenInputFile(folder.File("data.bin").c_str(), &length);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(length, 1000u);

  std::vector<uint8_t> read(600, 0);
  EXPECT_EQ(ReadInputBytes(file, read.data(), read.size()), 600u);

  EXPECT_EQ(read, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 600));
  EXPECT_EQ(std::fgetc(file), bytes[600]);
  std::fclose(file);
}

TEST(InputFileTest, AShortFileGivesWhatItHolds) {
  TempFolder folder;
  WriteFileBytes(folder.File("short.bin"), {7, 8, 9});
  WriteFileBytes(folder.File("empty.bin"), {});
  uint64_t length = 0;
  std::FILE* file = OpenInputFile(folder.File("short.bin").c_str(), &length);
  std::FILE* empty = OpenInputFile(folder.File("empty.bin").c_str(), &length);
  ASSERT_NE(file, nullptr);
  ASSERT_NE(empty, nullptr);

  std::vector<uint8_t> read(54, 0xEE);
  EXPECT_EQ(ReadInputBytes(file, read.data(), read.size()), 3u);
  EXPECT_EQ(ReadInputBytes(empty, read.data() + 3, 10), 0u);

  EXPECT_EQ(read[0], 7);
  EXPECT_EQ(read[1], 8);
  EXPECT_EQ(read[2], 9);
  EXPECT_EQ(read[3], 0xEE) << "written past what was read";
  std::fclose(file);
  std::fclose(empty);
}

}  // namespace
