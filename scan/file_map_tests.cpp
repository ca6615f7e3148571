// The map's kinds of blocks: worked out by hand for blocks whose entropy is a whole number of
// bits, and the same whether a block arrives whole (counted in one pass, in integer steps) or
// in pieces (counted value by value, in floating point).
#include "scan/file_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/random_bytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<uint8_t> KindsOf(const Bytes& bytes, uint64_t block, uint64_t piece) {
  FileMap map;
  StartFileMap(&map, bytes.size(), block);
  for (uint64_t at = 0; at < bytes.size(); at += piece) {
    FeedFileMap(&map, bytes.data() + at, std::min<uint64_t>(piece, bytes.size() - at));
  }
  EndFileMap(&map);
  return map.Kinds;
}

// 16 bytes of `values` values, each as often: log2(values) bits a byte of the most 4.
Bytes EvenBlock(uint32_t values) {
  Bytes block;
  for (uint32_t i = 0; i < 16; ++i) {
    block.push_back(static_cast<uint8_t>(0x80 + i % values));
  }
  return block;
}

TEST(FileMapKinds, WholeBitsOfEntropyGiveTheirShareOfTheRamp) {
  const uint32_t ramp = kMapHighEntropy - kMapLowEntropy;
  // 1 of 4 bits: 2 + 251 / 4 = 64.75; 2 of 4: 127.5, rounded up; 3 of 4: 190.25.
  const struct {
    uint32_t Values;
    uint32_t Kind;
  } cases[] = {{1, kMapRepeat},
               {2, kMapLowEntropy + (ramp + 2) / 4},
               {4, kMapLowEntropy + (ramp + 1) / 2},
               {8, kMapLowEntropy + 3 * ramp / 4},
               {16, kMapHighEntropy}};
  for (const auto& c : cases) {
    EXPECT_EQ(KindsOf(EvenBlock(c.Values), 16, 16), std::vector<uint8_t>{uint8_t(c.Kind)})
        << c.Values << " values";
  }
  EXPECT_EQ(KindsOf(Bytes(16, 'a'), 16, 16), std::vector<uint8_t>{kMapRepeat});
  const std::string text = "Lines of plain text.\n";
  EXPECT_EQ(KindsOf(Bytes(text.begin(), text.begin() + 16), 16, 16),
            std::vector<uint8_t>{kMapText});
}

// Random bytes, bytes of a few values, runs of one, text and whole-bit blocks, in blocks of
// several sizes (the largest past the counts kept in a table), fed whole and 7 bytes at a time.
TEST(FileMapKinds, ABlockIsTheSameKindWholeOrInPieces) {
  Bytes bytes = RandomBytes(300000, 5);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const size_t part = i / 20000;
    if (part % 4 == 1) {
      bytes[i] = static_cast<uint8_t>(bytes[i] % 5);
    } else if (part % 4 == 2) {
      bytes[i] = static_cast<uint8_t>(i / 1000 % 3 == 0 ? 0 : 'a' + i % 26);
    } else if (part % 4 == 3) {
      bytes[i] = EvenBlock(1u << (i / 16 % 5))[i % 16];
    }
  }
  for (const uint64_t block : {16u, 64u, 4096u, 131072u}) {
    const std::vector<uint8_t> whole = KindsOf(bytes, block, bytes.size());
    ASSERT_EQ(whole.size(), (bytes.size() + block - 1) / block);
    EXPECT_EQ(KindsOf(bytes, block, 7), whole) << "blocks of " << block;
  }
}

}  // namespace
