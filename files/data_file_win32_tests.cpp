// Reading and writing data files through Windows' own calls: the MAX_PATH limit on whole
// paths, and a large file with a Unicode name read in parallel parts.
#include "files/data_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_buffer.h"
#include "files/input_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"

namespace {

struct LengthCase {
  size_t Length;  // of the whole path, in characters
  bool Usable;
};

// A path of 259 characters is the longest Windows takes without its long-path form; a longer
// one is refused whole, and nothing is made for it.
TEST(WindowsDataFileTest, PathsUpToMaxPathWorkAndLongerOnesAreRefused) {
  const LengthCase cases[] = {{200, true}, {259, true}, {260, false}, {300, false}};
  const std::vector<uint8_t> bytes = CountingBytes(1000);
  for (const LengthCase& c : cases) {
    TempFolder folder;
    const std::string start = folder.Path() + "/";
    ASSERT_LT(start.size(), c.Length);
    const std::string path = start + std::string(c.Length - start.size(), 'n');

    const bool written = WriteDataFile(path.c_str(), bytes.data(), bytes.size());
    const DataFileLoad load = LoadDataFile(path.c_str());

    EXPECT_EQ(written, c.Usable) << c.Length;
    EXPECT_EQ(load, c.Usable ? DataFileLoad::Loaded : DataFileLoad::CannotOpen) << c.Length;
    EXPECT_EQ(std::vector<uint8_t>(DataBuffer.Block, DataBuffer.Block + DataBuffer.Count),
              c.Usable ? bytes : std::vector<uint8_t>())
        << c.Length;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              c.Usable ? 1 : 0)
        << c.Length;
    ReleaseDataBuffer();
  }
}

// Every part lands where it belongs, whichever thread reads it and however many there are.
TEST(WindowsDataFileTest, AUnicodeNamedFileReadsWholeInParallelParts) {
  TempFolder folder;
  const std::string path = folder.File("\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf.bin");  // データ
  std::vector<uint8_t> bytes(size_t{9} << 20);
  uint32_t state = 7;
  for (uint8_t& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(state >> 24);
  }
  ASSERT_TRUE(WriteDataFile(path.c_str(), bytes.data(), bytes.size()));
  for (const uint32_t parts : {1u, 2u, 3u, 16u}) {
    uint64_t length = 0;
    std::FILE* file = OpenInputFile(path.c_str(), &length);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(length, bytes.size());
    std::vector<uint8_t> read(bytes.size());

    EXPECT_EQ(ReadInputBytesInParts(file, read.data(), read.size(), parts), bytes.size()) << parts;

    std::fclose(file);
    EXPECT_TRUE(read == bytes) << parts;
  }
}

}  // namespace
