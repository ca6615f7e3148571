// Which positions the loaded bytes hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "data/data_buffer.h"
#include "tests/support/test_bytes.h"

namespace {

TEST(DataBufferTest, EndOfDataTest) {
  struct Case {
    bool Block;
    uint32_t Count;
    uint64_t Position;
    bool Past;
  };
  const Case cases[] = {
      {true, 4, 0, false}, {true, 4, 3, false},          {true, 4, 4, true},
      {true, 4, 5, true},  {true, 4, 0x100000000, true}, {true, 4, 0xFFFFFFFFFFFFFFFF, true},
      {false, 0, 0, true}, {false, 4, 0, true},  // no block holds no bytes
  };
  for (const Case& c : cases) {
    LoadDataBuffer(std::vector<uint8_t>(c.Count, 1));
    if (!c.Block) {
      std::free(DataBuffer.Block);
      DataBuffer.Block = nullptr;
    }
    EXPECT_EQ(IsPastDataEnd(c.Position), c.Past)
        << "count " << c.Count << " position " << c.Position << " block " << c.Block;
  }
  ReleaseDataBuffer();
}

}  // namespace
