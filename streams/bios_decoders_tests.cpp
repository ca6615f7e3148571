#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "streams/stream_format.h"
#include "tests/support/bios_compressor.h"
#include "tests/support/case_name.h"
#include "tests/support/stream_decode.h"
#include "tests/support/stream_test_data.h"

namespace {

constexpr StreamRules kPlain = {uint64_t{64} << 20, false, true};
constexpr StreamRules kScanning = {uint64_t{64} << 20, true, false};

std::vector<uint8_t> Text(const char* text) {
  return std::vector<uint8_t>(text, text + std::strlen(text));
}

// Streams written by hand from the formats' public descriptions.
struct KnownAnswer {
  const char* Name;
  StreamFormat Format;
  std::vector<uint8_t> Packed;
  std::vector<uint8_t> Unpacked;
};

const KnownAnswer kKnownAnswers[] = {
    // Three literals, then 7 bytes from 3 back: a copy that overlaps what it writes.
    {"lz10_overlapping_copy",
     StreamFormat::Lz10,
     {0x10, 0x0A, 0x00, 0x00, 0x10, 'A', 'B', 'C', 0x40, 0x02},
     Text("ABCABCABCA")},
    // The size as 0 and then 32 bits.
    {"lz10_wide_size",
     StreamFormat::Lz10,
     {0x10, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 'w', 'i', 'd', 'e'},
     Text("wide")},
    // A literal, then the three forms: 5 (two bytes), 20 (three) and 300 (four) bytes back 1.
    {"lz11_three_forms",
     StreamFormat::Lz11,
     {0x11, 0x46, 0x01, 0x00, 0x70, 'x', 0x40, 0x00, 0x00, 0x30, 0x00, 0x10, 0x01, 0xB0, 0x00},
     std::vector<uint8_t>(326, 'x')},
    // A run of 5, then 3 literals.
    {"rle_run_and_literals",
     StreamFormat::Rle,
     {0x30, 0x08, 0x00, 0x00, 0x82, 'A', 0x02, 'B', 'C', 'D'},
     Text("AAAAABCD")},
    // "Huff" in 6 bits, 10-11-0-0: the root's first child the data "f", its second a node whose
    // children are "H" and "u". The table is padded so the bit stream starts on a word.
    {"huff8_huff",
     StreamFormat::Huff8,
     {0x28, 0x04, 0x00, 0x00, 0x03, 0x80, 'f', 0xC0, 'H', 'u', 0x00, 0x00, 0x00, 0x00, 0x00, 0xB0},
     Text("Huff")},
    // Nibbles 1, 2, 3, 1 (codes 0, 10, 11, 0): the first of each byte in its low nibble.
    {"huff4_nibbles",
     StreamFormat::Huff4,
     {0x24, 0x02, 0x00, 0x00, 0x03, 0x80, 0x01, 0xC0, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x58},
     {0x21, 0x13}},
};

class KnownAnswerTest : public ::testing::TestWithParam<KnownAnswer> {};

TEST_P(KnownAnswerTest, DecodesToTheDescribedBytesReadingThemAll) {
  const KnownAnswer& c = GetParam();
  const DecodedStream decoded = DecodeCopied(c.Format, c.Packed, kPlain);
  ASSERT_EQ(decoded.Result.Fault, StreamFault::None) << decoded.Result.Detail;
  EXPECT_EQ(decoded.Bytes, c.Unpacked);
  EXPECT_EQ(decoded.Result.PackedBytes, c.Packed.size());
  EXPECT_EQ(decoded.Result.UnpackedBytes, c.Unpacked.size());
}

INSTANTIATE_TEST_SUITE_P(Streams, KnownAnswerTest, ::testing::ValuesIn(kKnownAnswers),
                         CaseName<KnownAnswer>);

// Data of the kinds that reach every block form between them.
struct DataCase {
  const char* Name;
  std::vector<uint8_t> Bytes;
};

std::vector<DataCase> DataCases() {
  return {
      {"tiles", TileBytes(12000, 1)},
      // A run longer than the longest reference of either LZ format.
      {"long_run",
       Concatenated({RandomBytes(100, 2), std::vector<uint8_t>(70000, 0x5A), RandomBytes(300, 3)})},
      // The same random bytes again exactly 4096 bytes later: the farthest references.
      {"far_repeat", Concatenated({RandomBytes(4096, 4), RandomBytes(4096, 4)})},
      {"random", RandomBytes(3000, 5)},
      {"skewed", SkewedBytes(20000, 6)},
  };
}

using Compressor = std::vector<uint8_t> (*)(const std::vector<uint8_t>&, BiosBlockCounts*, bool);

std::vector<uint8_t> Huff4(const std::vector<uint8_t>& data, BiosBlockCounts* counts, bool wide) {
  return CompressHuffman(data, 4, counts, wide);
}
std::vector<uint8_t> Huff8(const std::vector<uint8_t>& data, BiosBlockCounts* counts, bool wide) {
  return CompressHuffman(data, 8, counts, wide);
}

struct FormatCase {
  const char* Name;
  StreamFormat Format;
  Compressor Compress;
};

const FormatCase kFormatCases[] = {
    {"lz10", StreamFormat::Lz10, CompressLz10}, {"lz11", StreamFormat::Lz11, CompressLz11},
    {"rle", StreamFormat::Rle, CompressRle},    {"huff4", StreamFormat::Huff4, Huff4},
    {"huff8", StreamFormat::Huff8, Huff8},
};

class RoundTripTest : public ::testing::TestWithParam<FormatCase> {};

// Each kind of data through the format, with and without the scan's evidence rules, and with
// the wide size field; the counts of the blocks it took are kept for the test below.
TEST_P(RoundTripTest, UnpacksWhatTheCompressorPacked) {
  const FormatCase& f = GetParam();
  for (const DataCase& data : DataCases()) {
    for (const bool wide : {false, true}) {
      SCOPED_TRACE(std::string(data.Name) + (wide ? " wide" : ""));
      BiosBlockCounts counts{};
      const std::vector<uint8_t> packed = f.Compress(data.Bytes, &counts, wide);
      ASSERT_FALSE(packed.empty());
      for (const bool evidence : {false, true}) {
        const DecodedStream decoded =
            DecodeCopied(f.Format, packed, StreamRules{kPlain.Limit, evidence, true});
        // A scan takes the 32-bit size only where 24 bits would not hold it, and only streams
        // smaller than what they unpack to.
        if (evidence && (wide || packed.size() >= data.Bytes.size())) {
          EXPECT_EQ(decoded.Result.Fault, StreamFault::NoEvidence);
          continue;
        }
        ASSERT_EQ(decoded.Result.Fault, StreamFault::None) << decoded.Result.Detail;
        EXPECT_EQ(decoded.Bytes, data.Bytes);
        EXPECT_EQ(decoded.Result.PackedBytes, packed.size());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, RoundTripTest, ::testing::ValuesIn(kFormatCases),
                         CaseName<FormatCase>);

BiosBlockCounts CountsOverAllData(Compressor compress) {
  BiosBlockCounts all{};
  for (const DataCase& data : DataCases()) {
    BiosBlockCounts counts{};
    compress(data.Bytes, &counts, false);
    all.Literals += counts.Literals;
    all.References += counts.References;
    all.LongestLength = std::max(all.LongestLength, counts.LongestLength);
    all.FarthestDistance = std::max(all.FarthestDistance, counts.FarthestDistance);
    all.OverlappingCopies += counts.OverlappingCopies;
    for (int i = 0; i < 3; ++i) {
      all.Forms[i] += counts.Forms[i];
    }
    all.Runs += counts.Runs;
    all.LiteralGroups += counts.LiteralGroups;
    all.LongestRun = std::max(all.LongestRun, counts.LongestRun);
    all.LongestLiteralGroup = std::max(all.LongestLiteralGroup, counts.LongestLiteralGroup);
    all.Leaves = std::max(all.Leaves, counts.Leaves);
    all.LongestCode = std::max(all.LongestCode, counts.LongestCode);
  }
  return all;
}

// The round trips above are only as strong as the blocks their data reaches.
TEST(RoundTripCoverage, TheDataReachesEveryBlockFormAndItsLimits) {
  const BiosBlockCounts lz10 = CountsOverAllData(CompressLz10);
  EXPECT_GT(lz10.Literals, 0u);
  EXPECT_EQ(lz10.LongestLength, 18u);
  EXPECT_EQ(lz10.FarthestDistance, 4096u);
  EXPECT_GT(lz10.OverlappingCopies, 0u);
  const BiosBlockCounts lz11 = CountsOverAllData(CompressLz11);
  EXPECT_GT(lz11.Forms[0], 0u);
  EXPECT_GT(lz11.Forms[1], 0u);
  EXPECT_GT(lz11.Forms[2], 0u);
  EXPECT_EQ(lz11.LongestLength, 65808u);
  EXPECT_EQ(lz11.FarthestDistance, 4096u);
  const BiosBlockCounts rle = CountsOverAllData(CompressRle);
  EXPECT_EQ(rle.LongestRun, 130u);
  EXPECT_EQ(rle.LongestLiteralGroup, 128u);
  EXPECT_EQ(CountsOverAllData(Huff4).Leaves, 16u);
  const BiosBlockCounts huff8 = CountsOverAllData(Huff8);
  EXPECT_EQ(huff8.Leaves, 256u);
  EXPECT_GT(huff8.LongestCode, 8u);
}

// What every decoder refuses, and why.
struct FaultCase {
  const char* Name;
  StreamFormat Format;
  std::vector<uint8_t> Packed;
  StreamRules Rules;
  StreamFault Fault;
};

const FaultCase kFaultCases[] = {
    {"lz10_refers_before_start",
     StreamFormat::Lz10,
     {0x10, 0x08, 0x00, 0x00, 0x80, 0x30, 0x00},
     kPlain,
     StreamFault::BeforeStart},
    {"lz11_refers_past_what_is_written",
     StreamFormat::Lz11,
     {0x11, 0x08, 0x00, 0x00, 0x40, 'a', 0x20, 0x01},
     kPlain,
     StreamFault::BeforeStart},
    {"lz10_cut_short",
     StreamFormat::Lz10,
     {0x10, 0x08, 0x00, 0x00, 0x00, 'a', 'b'},
     kPlain,
     StreamFault::PastEnd},
    {"lz11_cut_inside_a_reference",
     StreamFormat::Lz11,
     {0x11, 0x40, 0x00, 0x00, 0x40, 'a', 0x10, 0x00},
     kPlain,
     StreamFault::PastEnd},
    {"rle_cut_inside_literals",
     StreamFormat::Rle,
     {0x30, 0x08, 0x00, 0x00, 0x07, 'a', 'b'},
     kPlain,
     StreamFault::PastEnd},
    {"huff8_cut_inside_its_tree",
     StreamFormat::Huff8,
     {0x28, 0x04, 0x00, 0x00, 0x03, 0x80},
     kPlain,
     StreamFault::PastEnd},
    {"huff8_bits_run_out",
     StreamFormat::Huff8,
     {0x28, 0x40, 0x00, 0x00, 0x03, 0x80, 'f', 0xC0, 'H', 'u', 0x00, 0x00, 0x00, 0x00, 0x00, 0xB0},
     kPlain,
     StreamFault::PastEnd},
    {"huff8_node_points_past_the_tree",
     StreamFormat::Huff8,
     {0x28, 0x04, 0x00, 0x00, 0x01, 0x3F, 'a', 'b', 0x00, 0x00, 0x00, 0x00},
     kPlain,
     StreamFault::Malformed},
    {"lz10_over_the_limit",
     StreamFormat::Lz10,
     {0x10, 0x00, 0x00, 0x01, 0x00},
     {1000, false, true},
     StreamFault::OverLimit},
    {"rle_wide_size_over_the_limit",
     StreamFormat::Rle,
     {0x30, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x80, 0x00},
     kPlain,
     StreamFault::OverLimit},
    {"huff4_over_the_limit",
     StreamFormat::Huff4,
     {0x24, 0xFF, 0xFF, 0xFF},
     {1000, false, true},
     StreamFault::OverLimit},
    {"lz10_declares_nothing",
     StreamFormat::Lz10,
     {0x10, 0, 0, 0, 0, 0, 0, 0},
     kPlain,
     StreamFault::Malformed},
    {"lz10_other_type_byte",
     StreamFormat::Lz10,
     {0x11, 0x04, 0x00, 0x00, 0x00, 'a'},
     kPlain,
     StreamFault::Malformed},
    // The evidence a scan asks for.
    {"lz10_literal_run",
     StreamFormat::Lz10,
     {0x10, 0x08, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0},
     kScanning,
     StreamFault::NoEvidence},
    {"lz10_block_past_the_size",
     StreamFormat::Lz10,
     {0x10, 0x04, 0x00, 0x00, 0x40, 'a', 0x20, 0x00},
     kScanning,
     StreamFault::NoEvidence},
    {"lz10_unused_flag_bits",
     StreamFormat::Lz10,
     {0x10, 0x01, 0x00, 0x00, 0x01, 'a'},
     kScanning,
     StreamFault::NoEvidence},
    {"rle_literals_after_short_literals",
     StreamFormat::Rle,
     {0x30, 0x04, 0x00, 0x00, 0x01, 'a', 'b', 0x01, 'c', 'd'},
     kScanning,
     StreamFault::NoEvidence},
    {"rle_run_after_short_run_of_its_byte",
     StreamFormat::Rle,
     {0x30, 0x06, 0x00, 0x00, 0x80, 'a', 0x80, 'a'},
     kScanning,
     StreamFault::NoEvidence},
    {"rle_run_in_literals",
     StreamFormat::Rle,
     {0x30, 0x06, 0x00, 0x00, 0x05, 'a', 'b', 'b', 'b', 'b', 'b'},
     kScanning,
     StreamFault::NoEvidence},
    {"rle_group_past_the_size",
     StreamFormat::Rle,
     {0x30, 0x02, 0x00, 0x00, 0x80, 'a'},
     kScanning,
     StreamFault::NoEvidence},
    {"huff8_even_tree_size",
     StreamFormat::Huff8,
     {0x28, 0x04, 0x00, 0x00, 0x02, 0x80, 'f', 0xC0, 'H', 'u', 0x00, 0x00, 0x00, 0xB0},
     kScanning,
     StreamFault::NoEvidence},
    {"huff8_shared_leaf",
     StreamFormat::Huff8,
     {0x28, 0x04, 0x00, 0x00, 0x03, 0x80, 'f', 0xC0, 'H', 'f', 0x00, 0x00, 0x00, 0x00, 0x00, 0xB0},
     kScanning,
     StreamFault::NoEvidence},
    {"huff8_unused_leaf",
     StreamFormat::Huff8,
     {0x28, 0x04, 0x00, 0x00, 0x03, 0x80, 'f', 0xC0, 'H', 'u', 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0},
     kScanning,
     StreamFault::NoEvidence},
    {"huff8_padding_bits_set",
     StreamFormat::Huff8,
     {0x28, 0x04, 0x00, 0x00, 0x03, 0x80, 'f', 0xC0, 'H', 'u', 0x00, 0x00, 0x01, 0x00, 0x00, 0xB0},
     kScanning,
     StreamFault::NoEvidence},
    {"rle_one_byte_value",
     StreamFormat::Rle,
     {0x30, 0x47, 0x00, 0x00, 0xC4, 0x22},
     kScanning,
     StreamFault::NoEvidence},
    {"rle_packed_larger_than_unpacked",
     StreamFormat::Rle,
     {0x30, 0x03, 0x00, 0x00, 0x02, 'a', 'b', 'c'},
     kScanning,
     StreamFault::NoEvidence},
    {"lz10_wide_size_that_fits",
     StreamFormat::Lz10,
     {0x10, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 'w', 'i', 'd', 'e'},
     kScanning,
     StreamFault::NoEvidence},
    {"rle_no_padding",
     StreamFormat::Rle,
     {0x30, 0x44, 0x00, 0x00, 0xBE, 'a', 0x02, 'b', 'c', 'd', 0x00, 0x01},
     kScanning,
     StreamFault::NoEvidence},
    {"lz10_no_padding",
     StreamFormat::Lz10,
     {0x10, 0x4A, 0x00, 0x00, 0x3C, 'a', 'b', 0xF0, 0x01, 0xF0, 0x01, 0xF0, 0x01, 0xF0, 0x01, 0x06},
     kScanning,
     StreamFault::NoEvidence},
    {"huff4_symbol_over_15",
     StreamFormat::Huff4,
     {0x24, 0x02, 0x00, 0x00, 0x03, 0x80, 0x01, 0xC0, 0x22, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x58},
     kScanning,
     StreamFault::NoEvidence},
};

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, RefusesWithItsReasonAndNoLargeBlock) {
  const FaultCase& c = GetParam();
  const DecodedStream decoded = DecodeCopied(c.Format, c.Packed, c.Rules);
  EXPECT_EQ(decoded.Result.Fault, c.Fault) << StreamFaultText(decoded.Result.Fault);
  EXPECT_LE(decoded.Capacity, uint64_t{256} << 10);
}

INSTANTIATE_TEST_SUITE_P(Streams, FaultTest, ::testing::ValuesIn(kFaultCases), CaseName<FaultCase>);

// The padding to a word after a stream: 0x00 or 0xFF bytes, or the file's end.
TEST(BiosDecoders, TakeZerosOnesOrTheFilesEndAsTheWordsPadding) {
  const std::vector<uint8_t> stream = {0x30, 0x44, 0x00, 0x00, 0xBE, 'a', 0x02, 'b', 'c', 'd'};
  for (const std::vector<uint8_t>& after :
       {std::vector<uint8_t>{}, {0x00}, {0x00, 0x00, 0x01}, {0xFF, 0xFF}}) {
    const DecodedStream decoded =
        DecodeCopied(StreamFormat::Rle, Concatenated({stream, after}), kScanning);
    EXPECT_EQ(decoded.Result.Fault, StreamFault::None);
    EXPECT_EQ(decoded.Result.PackedBytes, stream.size());
  }
  EXPECT_EQ(
      DecodeCopied(StreamFormat::Rle, Concatenated({stream, {0x00, 0xFF}}), kScanning).Result.Fault,
      StreamFault::NoEvidence);
}

// Outside a scan, a last block that runs past the declared size gives the declared bytes and
// writes nothing past them.
TEST(BiosDecoders, CutALastBlockAtTheDeclaredSize) {
  const DecodedStream lz =
      DecodeCopied(StreamFormat::Lz10, {0x10, 0x04, 0x00, 0x00, 0x40, 'a', 0x20, 0x00}, kPlain);
  ASSERT_EQ(lz.Result.Fault, StreamFault::None);
  EXPECT_EQ(lz.Bytes, Text("aaaa"));
  const DecodedStream rle =
      DecodeCopied(StreamFormat::Rle, {0x30, 0x02, 0x00, 0x00, 0x03, 'a', 'b', 'c', 'd'}, kPlain);
  ASSERT_EQ(rle.Result.Fault, StreamFault::None);
  EXPECT_EQ(rle.Bytes, Text("ab"));
  EXPECT_EQ(rle.Result.PackedBytes, 9u);
}

// A 4-bit symbol's bits above its nibble are dropped outside a scan.
TEST(BiosDecoders, KeepOnlyTheNibbleOfA4BitLeaf) {
  const DecodedStream decoded = DecodeCopied(StreamFormat::Huff4,
                                             {0x24, 0x02, 0x00, 0x00, 0x03, 0x80, 0x01, 0xC0, 0x22,
                                              0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x58},
                                             kPlain);
  ASSERT_EQ(decoded.Result.Fault, StreamFault::None);
  EXPECT_EQ(decoded.Bytes, (std::vector<uint8_t>{0x21, 0x13}));
}

}  // namespace
