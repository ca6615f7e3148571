#include "scan/file_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// Text is this share of printable ASCII, tabs and line ends, or more.
constexpr uint64_t kTextShare = 32;  // at most one byte in 32 not printable

constexpr std::array<uint8_t, 256> PrintableTable() {
  std::array<uint8_t, 256> table{};
  for (int c = 0x20; c < 0x7F; ++c) {
    table[c] = 1;
  }
  table['\t'] = table['\n'] = table['\r'] = 1;
  return table;
}

constexpr std::array<uint8_t, 256> kPrintable = PrintableTable();

// The most counts whose c * log2(c) is kept in a table: blocks larger than this have few
// enough pixels that the rest can be worked out.
constexpr uint64_t kTabledCounts = uint64_t{1} << 16;

double BitsOf(const FileMap& map, uint32_t count) {
  return count < map.CountBits.size() ? map.CountBits[count]
                                      : count * std::log2(static_cast<double>(count));
}

// A block's kind from what was counted in it: `distinct` byte values, `printable` bytes and
// the sum of c * log2(c) over the values' counts c.
uint8_t KindOf(const FileMap& map, uint64_t n, uint32_t distinct, uint64_t printable, double sum) {
  if (distinct == 1) {
    return kMapRepeat;
  }
  if (printable >= n - n / kTextShare) {
    return kMapText;
  }
  // Entropy in bits a byte, log2(n) - sum / n, against the most a block of n bytes can have,
  // log2(min(n, 256)); both worked out once for the map's whole blocks.
  const bool whole = n == map.Block;
  const double logN = whole ? map.BlockLog : std::log2(static_cast<double>(n));
  const double most = whole ? map.BlockMost : std::log2(static_cast<double>(n < 256 ? n : 256));
  const double entropy = logN - sum / static_cast<double>(n);
  const double share = most > 0 ? entropy / most : 0;
  const double level = kMapLowEntropy + share * (kMapHighEntropy - kMapLowEntropy);
  return static_cast<uint8_t>(level < kMapLowEntropy    ? kMapLowEntropy
                              : level > kMapHighEntropy ? kMapHighEntropy
                                                        : static_cast<long>(level + 0.5));
}

// The block read in parts: its kind, and the counts cleared for the next one.
uint8_t EndBlock(FileMap* map) {
  double sum = 0;
  for (uint32_t i = 0; i < map->SeenCount; ++i) {
    sum += BitsOf(*map, map->Counts[map->Seen[i]]);
    map->Counts[map->Seen[i]] = 0;
  }
  const uint8_t kind = KindOf(*map, map->Filled, map->SeenCount, map->Printable, sum);
  map->SeenCount = 0;
  map->Filled = 0;
  map->Printable = 0;
  return kind;
}

// A whole block of at most the tabled counts in one pass: each byte's count raised and the
// sum of c * log2(c) grown by its step, in integers, so no byte waits for a floating-point
// add; the counts then cleared.
uint8_t KindOfSteppedBlock(FileMap* map, const uint8_t* bytes, uint64_t n) {
  uint32_t* const counts = map->Counts;
  const uint64_t* const steps = map->CountSteps.data();
  uint64_t fixedSum = 0;
  uint64_t printable = 0;
  uint32_t distinct = 0;
  for (uint64_t i = 0; i < n; ++i) {
    const uint32_t c = ++counts[bytes[i]];
    fixedSum += steps[c];
    distinct += c == 1 ? 1 : 0;
    printable += kPrintable[bytes[i]];
  }
  if (n <= 256) {
    for (uint64_t i = 0; i < n; ++i) {
      counts[bytes[i]] = 0;
    }
  } else {
    std::memset(counts, 0, sizeof(map->Counts));
  }
  return KindOf(*map, n, distinct, printable, static_cast<double>(fixedSum) * 0x1p-32);
}

// A whole block in one go, the way most are read. Blocks larger than the tabled counts are
// counted, then each of the 256 counts taken and cleared.
uint8_t KindOfWholeBlock(FileMap* map, const uint8_t* bytes, uint64_t n) {
  if (n < map->CountSteps.size()) {
    return KindOfSteppedBlock(map, bytes, n);
  }
  uint32_t* const counts = map->Counts;
  uint64_t printable = 0;
  for (uint64_t i = 0; i < n; ++i) {
    ++counts[bytes[i]];
    printable += kPrintable[bytes[i]];
  }
  double sum = 0;
  uint32_t distinct = 0;
  for (uint32_t& c : map->Counts) {
    if (c != 0) {
      sum += BitsOf(*map, c);
      ++distinct;
      c = 0;
    }
  }
  return KindOf(*map, n, distinct, printable, sum);
}

}  // namespace

namespace {

uint64_t BlocksOf(uint64_t fileBytes, uint64_t block) {
  return fileBytes / block + (fileBytes % block != 0 ? 1 : 0);
}

}  // namespace

uint64_t DefaultMapBlock(uint64_t fileBytes) {
  uint64_t block = kSmallestDefaultBlock;
  while (BlocksOf(fileBytes, block) > uint64_t{kMapWidth} * kMapHeight) {
    block *= 2;
  }
  return block;
}

bool MapBlockFits(uint64_t fileBytes, uint64_t block) {
  return block > 0 && (block & (block - 1)) == 0 && BlocksOf(fileBytes, block) <= kMostMapBlocks;
}

void StartFileMap(FileMap* map, uint64_t fileBytes, uint64_t block) {
  const uint64_t blocks = BlocksOf(fileBytes, block);
  map->FileBytes = fileBytes;
  map->Block = block;
  map->Width = static_cast<uint32_t>(blocks < kMapWidth ? (blocks > 0 ? blocks : 1) : kMapWidth);
  map->Height = static_cast<uint32_t>(blocks > 0 ? BlocksOf(blocks, map->Width) : 1);
  map->Kinds.clear();
  map->Kinds.reserve(blocks);
  map->BlockLog = std::log2(static_cast<double>(block));
  map->BlockMost = std::log2(static_cast<double>(block < 256 ? block : 256));
  map->CountBits.resize(std::min(block, kTabledCounts) + 1);
  for (uint64_t c = 0; c < map->CountBits.size(); ++c) {
    map->CountBits[c] = c == 0 ? 0 : static_cast<double>(c) * std::log2(static_cast<double>(c));
  }
  map->CountSteps.assign(map->CountBits.size(), 0);
  for (uint64_t c = 1; c < map->CountSteps.size(); ++c) {
    map->CountSteps[c] = static_cast<uint64_t>(std::llround(std::ldexp(map->CountBits[c], 32))) -
                         static_cast<uint64_t>(std::llround(std::ldexp(map->CountBits[c - 1], 32)));
  }
  map->Filled = 0;
  map->Printable = 0;
  std::memset(map->Counts, 0, sizeof(map->Counts));
  map->SeenCount = 0;
}

void FeedFileMap(FileMap* map, const uint8_t* bytes, uint64_t count) {
  while (map->Filled == 0 && count >= map->Block) {
    map->Kinds.push_back(KindOfWholeBlock(map, bytes, map->Block));
    bytes += map->Block;
    count -= map->Block;
  }
  while (count > 0) {
    const uint64_t take = map->Block - map->Filled < count ? map->Block - map->Filled : count;
    uint64_t printable = 0;
    for (uint64_t i = 0; i < take; ++i) {
      const uint8_t b = bytes[i];
      printable += kPrintable[b];
      if (map->Counts[b]++ == 0) {
        map->Seen[map->SeenCount++] = b;
      }
    }
    map->Printable += printable;
    map->Filled += take;
    bytes += take;
    count -= take;
    if (map->Filled == map->Block) {
      map->Kinds.push_back(EndBlock(map));
    }
  }
}

void EndFileMap(FileMap* map) {
  if (map->Filled > 0) {
    map->Kinds.push_back(EndBlock(map));
  }
}

void MarkMapStream(FileMap* map, uint64_t offset, uint64_t packedBytes) {
  if (packedBytes == 0) {
    return;
  }
  const uint64_t first = offset / map->Block;
  const uint64_t last = (offset + packedBytes - 1) / map->Block;
  for (uint64_t b = first; b <= last && b < map->Kinds.size(); ++b) {
    map->Kinds[b] = kMapStream;
  }
}

MapColour MapKindColour(uint8_t kind) {
  switch (kind) {
    case kMapRepeat:
      return MapColour{40, 70, 160};
    case kMapText:
      return MapColour{60, 180, 75};
    case kMapStream:
      return MapColour{235, 40, 130};
    case kMapNoData:
      return MapColour{0, 0, 0};
    default: {
      const double t =
          static_cast<double>(kind - kMapLowEntropy) / (kMapHighEntropy - kMapLowEntropy);
      return MapColour{static_cast<uint8_t>(40 + 215 * t), static_cast<uint8_t>(32 + 193 * t),
                       static_cast<uint8_t>(24 + 136 * t)};
    }
  }
}

uint8_t MapPixelKind(const FileMap& map, uint32_t x, uint32_t y) {
  const uint64_t block = uint64_t{y} * map.Width + x;
  return block < map.Kinds.size() ? map.Kinds[block] : kMapNoData;
}
