#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "streams/stream_format.h"
#include "tests/support/case_name.h"
#include "tests/support/library_compressors.h"
#include "tests/support/stream_decode.h"
#include "tests/support/stream_test_data.h"

namespace {

constexpr StreamRules kKeep = {uint64_t{64} << 20, false, true};

using Compressor = std::vector<uint8_t> (*)(const std::vector<uint8_t>&);

struct LibraryCase {
  const char* Name;
  StreamFormat Format;
  Compressor Compress;
};

const LibraryCase kLibraryCases[] = {
    {"zlib", StreamFormat::Zlib, [](const std::vector<uint8_t>& d) { return CompressZlib(d); }},
    {"gzip", StreamFormat::Gzip, CompressGzip},
    {"xz", StreamFormat::Xz, CompressXz},
    {"zstd", StreamFormat::Zstd, CompressZstd},
    {"lz4", StreamFormat::Lz4, CompressLz4Frame},
};

class LibraryTest : public ::testing::TestWithParam<LibraryCase> {};

// The stream is followed by other bytes, which the decoder must not count as its own; a
// stream larger than the scratch block takes the second pass.
TEST_P(LibraryTest, UnpacksTheLibrarysOwnStreamAndStopsAtItsEnd) {
  const LibraryCase& c = GetParam();
  for (const std::vector<uint8_t>& data :
       {TileBytes(300000, 7), RandomBytes(5000, 8), std::vector<uint8_t>(200, 0)}) {
    const std::vector<uint8_t> packed = c.Compress(data);
    ASSERT_FALSE(packed.empty());
    const DecodedStream decoded =
        DecodeCopied(c.Format, Concatenated({packed, RandomBytes(64, 9)}), kKeep);
    ASSERT_EQ(decoded.Result.Fault, StreamFault::None)
        << (decoded.Result.Detail != nullptr ? decoded.Result.Detail : "");
    EXPECT_EQ(decoded.Bytes, data);
    EXPECT_EQ(decoded.Result.PackedBytes, packed.size());
    // Counted only, the block stays the scratch one.
    const DecodedStream counted =
        DecodeCopied(c.Format, packed, StreamRules{kKeep.Limit, true, false});
    EXPECT_EQ(counted.Result.Fault, StreamFault::None);
    EXPECT_EQ(counted.Result.UnpackedBytes, data.size());
    EXPECT_LE(counted.Capacity, uint64_t{64} << 10);
  }
}

TEST_P(LibraryTest, RefusesAStreamCutShort) {
  const LibraryCase& c = GetParam();
  std::vector<uint8_t> packed = c.Compress(TileBytes(20000, 10));
  packed.resize(packed.size() - 3);
  EXPECT_EQ(DecodeCopied(c.Format, packed, kKeep).Result.Fault, StreamFault::PastEnd);
}

// A stream over the limit is refused without a block for it.
TEST_P(LibraryTest, RefusesAStreamOverTheLimitWithoutItsBlock) {
  const LibraryCase& c = GetParam();
  const std::vector<uint8_t> packed = c.Compress(std::vector<uint8_t>(1 << 20, 7));
  const DecodedStream decoded = DecodeCopied(c.Format, packed, StreamRules{100000, false, true});
  EXPECT_EQ(decoded.Result.Fault, StreamFault::OverLimit);
  EXPECT_LE(decoded.Capacity, uint64_t{64} << 10);
}

TEST_P(LibraryTest, RefusesAChangedByte) {
  const LibraryCase& c = GetParam();
  std::vector<uint8_t> packed = c.Compress(TileBytes(20000, 11));
  packed[packed.size() / 2] ^= 0x10;
  const StreamFault fault = DecodeCopied(c.Format, packed, kKeep).Result.Fault;
  EXPECT_NE(fault, StreamFault::None);
}

INSTANTIATE_TEST_SUITE_P(Streams, LibraryTest, ::testing::ValuesIn(kLibraryCases),
                         CaseName<LibraryCase>);

// A fixed-Huffman block whose first symbol copies 3 bytes from 1 back, with nothing written.
TEST(ZlibDecoder, RefusesAReferenceBeforeTheStart) {
  const DecodedStream decoded =
      DecodeCopied(StreamFormat::Zlib, {0x78, 0x9C, 0x03, 0x02, 0x00, 0, 0, 0, 0}, kKeep);
  EXPECT_EQ(decoded.Result.Fault, StreamFault::BeforeStart);
}

// A gzip member whose length field says more than it holds ends before that size.
TEST(GzipDecoder, RefusesALengthFieldOverWhatItHolds) {
  std::vector<uint8_t> packed = CompressGzip(TileBytes(5000, 12));
  packed[packed.size() - 4] ^= 0x01;
  EXPECT_EQ(DecodeCopied(StreamFormat::Gzip, packed, kKeep).Result.Fault, StreamFault::EndsEarly);
}

}  // namespace
