// The map of a whole file: one pixel for each block of Block bytes, left to right and top to
// bottom, coloured by what the block holds: one colour for a single repeated byte, one for
// text, a ramp from low to high byte entropy for the rest, and the blocks of every stream
// found drawn over in a colour of their own. Built in one pass, a window at a time.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr uint32_t kMapWidth = 1024;
inline constexpr uint32_t kMapHeight = 4096;
// The most blocks a map may have, whatever --block asks for: a byte of memory each.
inline constexpr uint64_t kMostMapBlocks = uint64_t{1} << 26;

// What a pixel shows: kMapRepeat, kMapText, kMapStream, or an entropy level from
// kMapLowEntropy to kMapHighEntropy.
inline constexpr uint8_t kMapRepeat = 0;
inline constexpr uint8_t kMapText = 1;
inline constexpr uint8_t kMapLowEntropy = 2;
inline constexpr uint8_t kMapHighEntropy = 253;
inline constexpr uint8_t kMapStream = 254;
inline constexpr uint8_t kMapNoData = 255;  // past the file's end, in the last line

struct MapColour {
  uint8_t Red;
  uint8_t Green;
  uint8_t Blue;
};

struct FileMap {
  uint64_t FileBytes;
  uint64_t Block;
  uint32_t Width;
  uint32_t Height;
  std::vector<uint8_t> Kinds;     // one a block
  std::vector<double> CountBits;  // c * log2(c) for the counts a block can have, up to a limit
  // What c * log2(c) in units of 2^-32 grows by when a count reaches c, for the same counts:
  // added up as the bytes are counted, a value's steps come to its c * log2(c) exactly.
  std::vector<uint64_t> CountSteps;
  double BlockLog;   // log2(Block)
  double BlockMost;  // the most entropy a whole block can have, log2(min(Block, 256))
  // The block being read.
  uint64_t Filled;
  uint64_t Printable;
  uint32_t Counts[256];
  uint8_t Seen[256];  // the values it holds, in the order first met
  uint32_t SeenCount;
};

// A block has at least this many bytes unless --block asks for fewer: a byte or two alone is
// always "one repeated byte" and has no entropy to tell.
inline constexpr uint64_t kSmallestDefaultBlock = 16;

// The smallest power of two, from kSmallestDefaultBlock on, that keeps the map of `fileBytes`
// within kMapWidth x kMapHeight.
uint64_t DefaultMapBlock(uint64_t fileBytes);

// Whether `block` (a power of two) makes a map of at most kMostMapBlocks pixels.
bool MapBlockFits(uint64_t fileBytes, uint64_t block);

// Starts the map of a file of `fileBytes` bytes in blocks of `block` (a power of two that
// MapBlockFits).
void StartFileMap(FileMap* map, uint64_t fileBytes, uint64_t block);

// The file's next bytes, in order, each once.
void FeedFileMap(FileMap* map, const uint8_t* bytes, uint64_t count);

// Ends the last block, which may be short.
void EndFileMap(FileMap* map);

// Draws a stream's packed bytes over the blocks they touch.
void MarkMapStream(FileMap* map, uint64_t offset, uint64_t packedBytes);

// The colour of a kind.
MapColour MapKindColour(uint8_t kind);

// The kind of the pixel at (x, y): kMapNoData past the last block.
uint8_t MapPixelKind(const FileMap& map, uint32_t x, uint32_t y);
