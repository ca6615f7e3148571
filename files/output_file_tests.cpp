// Writing to a descriptor that is already open, as standard output is: every byte arrives,
// the caller's descriptor stays open, and a reader that has gone makes the write fail instead
// of ending the program.
#include "files/output_file.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/test_bytes.h"
#include "tests/support/test_environment.h"

namespace {

TEST(OutputDescriptorTest, WritesEveryByteAndLeavesTheDescriptorOpen) {
  int pipeEnds[2];
  ASSERT_TRUE(OpenPipe(pipeEnds));
  const std::vector<uint8_t> bytes = CountingBytes(30000);
  OutputFile file;
  ASSERT_TRUE(OpenOutputDescriptor(pipeEnds[1], &file));

  WriteOutputFile(&file, bytes.data(), bytes.size());
  EXPECT_TRUE(CloseOutputFile(&file));

  EXPECT_EQ(write(pipeEnds[1], "!", 1), 1);
  ASSERT_EQ(close(pipeEnds[1]), 0);
  std::vector<uint8_t> read(bytes.size() + 10);
  size_t got = 0;
  for (ssize_t n = 0; (n = ::read(pipeEnds[0], read.data() + got,
                                  static_cast<unsigned>(read.size() - got))) > 0;) {
    got += static_cast<size_t>(n);
  }
  close(pipeEnds[0]);
  ASSERT_EQ(got, bytes.size() + 1);
  read.resize(bytes.size());
  EXPECT_EQ(read, bytes);
}

TEST(OutputDescriptorTest, AReaderThatHasGoneFailsTheWrite) {
  int pipeEnds[2];
  ASSERT_TRUE(OpenPipe(pipeEnds));
  close(pipeEnds[0]);
  OutputFile file;
  ASSERT_TRUE(OpenOutputDescriptor(pipeEnds[1], &file));
  const uint8_t bytes[4] = {1, 2, 3, 4};

  WriteOutputFile(&file, bytes, sizeof(bytes));

  EXPECT_FALSE(CloseOutputFile(&file));
  close(pipeEnds[1]);
  EXPECT_FALSE(OpenOutputDescriptor(-1, &file));
}

}  // namespace
