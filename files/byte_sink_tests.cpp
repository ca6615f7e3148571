// Reserved room in a byte sink: filled in place, it reaches the drain in order with the bytes
// put around it, the buffered ones handed on first when the room is not left. A run put as it
// is reaches the drain in one piece, after the buffered bytes.
#include "files/byte_sink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

struct Drained {
  std::vector<uint8_t> Bytes;
  std::vector<size_t> Counts;  // of each drain
};

void Collect(void* target, const uint8_t* bytes, size_t count) {
  auto* drained = static_cast<Drained*>(target);
  drained->Bytes.insert(drained->Bytes.end(), bytes, bytes + count);
  drained->Counts.push_back(count);
}

// The parts one after another.
std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const std::vector<uint8_t>& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

TEST(ByteSinkTest, ReservedRoomGoesOutInOrderAndFlushesOnlyWhenItDoesNotFit) {
  static ByteSink sink;
  Drained drained;
  StartByteSink(&sink, Collect, &drained);
  const std::vector<uint8_t> big(kByteSinkCapacity - 10, 7);

  PutByte(&sink, 1);
  uint8_t* room = ReserveBytes(&sink, 3);
  ASSERT_NE(room, nullptr);
  std::memcpy(room, "\x02\x03\x04", 3);
  PutBytes(&sink, big.data(), big.size());
  EXPECT_TRUE(drained.Counts.empty()) << "flushed while the room was there";
  uint8_t* last = ReserveBytes(&sink, 20);  // 6 bytes are left: the buffer goes first
  ASSERT_NE(last, nullptr);
  std::memset(last, 9, 20);
  FlushByteSink(&sink);

  EXPECT_EQ(drained.Bytes, Joined({{1, 2, 3, 4}, big, std::vector<uint8_t>(20, 9)}));
  EXPECT_EQ(drained.Counts, (std::vector<size_t>{kByteSinkCapacity - 6, 20}));
  EXPECT_EQ(ReserveBytes(&sink, kByteSinkCapacity + 1), nullptr);
  EXPECT_NE(ReserveBytes(&sink, kByteSinkCapacity), nullptr);
}

TEST(ByteSinkTest, ARunGoesOutAsItIsAfterTheBufferedBytes) {
  static ByteSink sink;
  Drained drained;
  StartByteSink(&sink, Collect, &drained);
  const std::vector<uint8_t> run(5000, 8);

  PutBytes(&sink, reinterpret_cast<const uint8_t*>("\x01\x02"), 2);
  PutRun(&sink, run.data(), run.size());
  PutRun(&sink, run.data(), 0);
  PutByte(&sink, 3);
  FlushByteSink(&sink);

  EXPECT_EQ(drained.Bytes, Joined({{1, 2}, run, {3}}));
  EXPECT_EQ(drained.Counts, (std::vector<size_t>{2, 5000, 1}));
}

}  // namespace
