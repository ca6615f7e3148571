#include "view/planar_kernels.h"

#include <cstring>

#include "view/colour_tables.h"
#include "view/linear_family.h"
#include "view/planar_kernels_simd.h"

namespace {

// Byte b (bit 7 first) spread into eight bytes, one bit in each, in memory order, shifted to
// plane p's bit: OR-ing a pixel's planes gives eight palette entries at once.
struct SpreadTable {
  uint64_t Bytes[8][256];
};

SpreadTable MakeSpreadTable() {
  SpreadTable table{};
  for (unsigned b = 0; b < 256; ++b) {
    uint8_t bits[8];
    for (unsigned k = 0; k < 8; ++k) {
      bits[k] = static_cast<uint8_t>((b >> (7 - k)) & 1u);
    }
    std::memcpy(&table.Bytes[0][b], bits, 8);
    for (unsigned p = 1; p < 8; ++p) {
      table.Bytes[p][b] = table.Bytes[0][b] << p;
    }
  }
  return table;
}

const SpreadTable kSpread = MakeSpreadTable();

// Two planes' bytes to the byte offsets of their two QuadPictures, the left four pixels' in the
// low 16 bits and the right four's in the high: a plane-0 byte's part OR-ed with a plane-1
// byte's, the nibbles taken apart once here rather than for every eight pixels.
struct QuadOffsets {
  uint32_t Plane0[256];
  uint32_t Plane1[256];
};

constexpr QuadOffsets MakeQuadOffsets() {
  QuadOffsets table{};
  for (uint32_t b = 0; b < 256; ++b) {
    table.Plane0[b] = (b >> 4) * 16 | (b & 15u) * 16 << 16;
    table.Plane1[b] = (b & 0xF0u) * 16 | (b & 15u) * 256 << 16;
  }
  return table;
}

constexpr QuadOffsets kQuadOffsets = MakeQuadOffsets();

struct PlanePlan {
  PlaneRows Rows;
  uint64_t At[8];  // where each plane's row of the line starts in a tile
  // Rows of one byte, each odd plane's byte right after the even one's: one load for the two
  // (on x86, a little-endian processor).
  bool Paired;
#if defined(TESSARINE_X86_SIMD)
  EntryShuffles Shuffles;
#endif
};

// Eight pixels' entries, each stored with a 4-byte write whose spare byte the next overwrites,
// the last 3 bytes alone.
[[gnu::always_inline]] inline void StoreEntries(uint8_t* out, const unsigned* entries) {
  for (unsigned k = 0; k < 7; ++k) {
    std::memcpy(out + 3 * k, &EntryWords[entries[k]], 4);
  }
  std::memcpy(out + 21, &EntryWords[entries[7]], 3);
}

template <unsigned kBits>
[[gnu::always_inline]] inline uint64_t SpreadEight(const uint8_t* tile, const PlanePlan& plan,
                                                   uint64_t column) {
  uint64_t eight = 0;
  for (unsigned p = 0; p < kBits; ++p) {
    eight |= kSpread.Bytes[p][tile[plan.At[p] + column]];
  }
  return eight;
}

// One line of a tile whose every byte is loaded, eight pixels a column of plane bytes, each
// column's 24 stored bytes exactly; a last column of fewer pixels a pixel at a time. One plane
// goes in as the 1-bit format's byte pictures, two as pictures of four pixels from the planes'
// nibbles, three and four by byte shuffles, five to eight by SSE2's byte mask, and any count
// by bits spread into eight entries.
template <unsigned kBits, PlanarKernel kKernel>
struct PlanarLine {
  using Plan = PlanePlan;
  static constexpr bool kSsse3 = kKernel == PlanarKernel::Shuffles;

  [[gnu::always_inline]] static void StartLine(PlanePlan* plan, uint64_t, uint64_t y) {
    for (unsigned p = 0; p < kBits; ++p) {
      plan->At[p] = plan->Rows.Base[p] + y * plan->Rows.Step[p];
    }
  }

  [[gnu::always_inline]] static void Pictures(uint8_t* out, const uint8_t* tile,
                                              const PlanePlan& plan, uint64_t column) {
    if constexpr (kBits == 1) {
      std::memcpy(out, BytePictures[tile[plan.At[0] + column]], 24);
    } else {
      const uint32_t offsets = kQuadOffsets.Plane0[tile[plan.At[0] + column]] |
                               kQuadOffsets.Plane1[tile[plan.At[1] + column]];
      const uint8_t* pictures = &QuadPictures[0][0];
      std::memcpy(out, pictures + (offsets & 0xFFFFu), 16);
      std::memcpy(out + 12, pictures + (offsets >> 16), 12);
    }
  }

#if defined(TESSARINE_X86_SIMD)
  [[gnu::always_inline]] static void ByteMasks(uint8_t* out, const uint8_t* tile,
                                               const PlanePlan& plan, uint64_t column) {
    __m128i planes;
    if (kBits % 2 == 0 && plan.Paired) {
      planes = LoadPlanePairs<kBits / 2>(tile, plan.At);
    } else {
      uint64_t bytes = 0;
      for (unsigned p = 0; p < kBits; ++p) {
        bytes |= uint64_t{tile[plan.At[p] + column]} << (8 * p);
      }
      planes = LoadPlaneBytes(bytes);
    }
    unsigned entries[8];
    for (unsigned& entry : entries) {
      entry = NextPlaneEntry(&planes);
    }
    StoreEntries(out, entries);
  }

  [[gnu::target("ssse3")]] static void Shuffled(uint8_t* out, const uint8_t* tile,
                                                const PlanePlan& plan, uint64_t column) {
    const uint64_t eight = SpreadEight<kBits>(tile, plan, column);
    StoreEightEntries(plan.Shuffles, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&eight)),
                      out);
  }
#endif

  [[gnu::always_inline]] static void Column(uint8_t* out, const uint8_t* tile,
                                            const PlanePlan& plan, uint64_t column) {
    if constexpr (kKernel == PlanarKernel::Pictures) {
      Pictures(out, tile, plan, column);
#if defined(TESSARINE_X86_SIMD)
    } else if constexpr (kKernel == PlanarKernel::ByteMasks) {
      ByteMasks(out, tile, plan, column);
    } else if constexpr (kKernel == PlanarKernel::Shuffles) {
      Shuffled(out, tile, plan, column);
#endif
    } else {
      const uint64_t eight = SpreadEight<kBits>(tile, plan, column);
      uint8_t e[8];
      std::memcpy(e, &eight, 8);
      const unsigned entries[8] = {e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7]};
      StoreEntries(out, entries);
    }
  }

  [[gnu::always_inline]] static void Fill(uint8_t* out, const uint8_t* tile, const PlanePlan& plan,
                                          uint64_t width) {
    const uint64_t columns = width / 8;
    for (uint64_t column = 0; column < columns; ++column) {
      Column(out + 24 * column, tile, plan, column);
    }
    if (width % 8 != 0) {
      uint8_t indexes[8];
      const uint64_t eight = SpreadEight<kBits>(tile, plan, columns);
      std::memcpy(indexes, &eight, 8);
      for (uint64_t k = 0; k < width % 8; ++k) {
        std::memcpy(out + 24 * columns + 3 * k, &EntryWords[indexes[k]], 3);
      }
    }
  }
};

PlanePlan PlanOf(const PixelLayout& layout, uint64_t width, uint64_t height) {
  PlanePlan plan{};
  plan.Rows = PlaneRowsOf(layout, width, height);
  plan.Paired = (width + 7) / 8 == 1 && layout.Bits % 2 == 0;
  for (uint64_t p = 0; p + 1 < layout.Bits; p += 2) {
    plan.Paired = plan.Paired && plan.Rows.Base[p + 1] == plan.Rows.Base[p] + 1 &&
                  plan.Rows.Step[p + 1] == plan.Rows.Step[p];
  }
#if defined(TESSARINE_X86_SIMD)
  plan.Shuffles = MakeEntryShuffles(EntryWords);
#endif
  return plan;
}

// Runs `run` with `bits`, 1 to 8, as the constant kBits.
template <unsigned kBits = 1, typename Run>
void InPlaneCount(unsigned bits, Run run) {
  if constexpr (kBits < 8) {
    if (bits != kBits) {
      return InPlaneCount<kBits + 1>(bits, run);
    }
  }
  run.template operator()<kBits>();
}

// Runs `run` with the plane count and the kernel as constants; each pair gets code of its
// own, the planes' loops unrolled.
template <typename Run>
void InPlanarKernel(const PixelLayout& layout, PlanarKernel kernel, Run run) {
  const auto as = [&]<unsigned kBits>() {
    if constexpr (kBits <= 2) {
      if (kernel == PlanarKernel::Pictures) {
        return run.template operator()<kBits, PlanarKernel::Pictures>();
      }
#if defined(TESSARINE_X86_SIMD)
    } else if constexpr (kBits <= 4) {
      if (kernel == PlanarKernel::Shuffles) {
        return run.template operator()<kBits, PlanarKernel::Shuffles>();
      }
    } else {
      if (kernel == PlanarKernel::ByteMasks) {
        return run.template operator()<kBits, PlanarKernel::ByteMasks>();
      }
#endif
    }
    run.template operator()<kBits, PlanarKernel::Spread>();
  };
  InPlaneCount(layout.Bits, as);
}

}  // namespace

PlanarKernel PlanarKernelFor(const PixelLayout& layout) {
#if defined(TESSARINE_X86_SIMD)
  if (layout.Bits >= 3 && layout.Bits <= 4 && ProcessorHasSsse3()) {
    return PlanarKernel::Shuffles;
  }
#endif
  if (layout.Bits <= 2) {
    return PlanarKernel::Pictures;
  }
#if defined(TESSARINE_X86_SIMD)
  return layout.Bits > 4 ? PlanarKernel::ByteMasks : PlanarKernel::Spread;
#else
  return PlanarKernel::Spread;
#endif
}

void FillPlanarTiles(const PixelLayout& layout, PlanarKernel kernel, const WholeTiles& tiles) {
  const PlanePlan plan = PlanOf(layout, tiles.Width, tiles.Height);
  InPlanarKernel(layout, kernel, [&]<unsigned kBits, PlanarKernel kKernel>() {
    WalkTiles<PlanarLine<kBits, kKernel>>(tiles, plan);
  });
}

void FillPlanarLine(const PixelLayout& layout, PlanarKernel kernel, uint8_t* out,
                    const uint8_t* tile, uint64_t width, uint64_t height, uint64_t y) {
  const WholeTiles one{&out, tile, 0, width, 1, 1, 1};
  PlanePlan plan = PlanOf(layout, width, height);
  // The line's plane rows stand for row 0 of a tile one line high.
  for (unsigned p = 0; p < layout.Bits; ++p) {
    plan.Rows.Base[p] += y * plan.Rows.Step[p];
  }
  InPlanarKernel(layout, kernel, [&]<unsigned kBits, PlanarKernel kKernel>() {
    WalkTiles<PlanarLine<kBits, kKernel>>(one, plan);
  });
}

namespace {

// A sheet's line of a tile: eight entries a column of plane bytes, a byte each.
template <unsigned kBits>
struct PlanarEntries {
  using Plan = PlanePlan;
  static constexpr bool kSsse3 = false;

  [[gnu::always_inline]] static void Fill(uint8_t* out, const uint8_t* tile, const PlanePlan& plan,
                                          uint64_t width) {
    for (uint64_t column = 0; column < width / 8; ++column) {
      const uint64_t eight = SpreadEight<kBits>(tile, plan, column);
      std::memcpy(out + 8 * column, &eight, 8);
    }
  }
};

}  // namespace

void PlanarTilesEntries(const PixelLayout& layout, const PlaneRows& planes, const uint8_t* first,
                        uint64_t count, uint64_t tileBytes, uint64_t width, uint64_t height,
                        uint64_t y, uint8_t* entries) {
  if (width % 8 != 0) {
    // Plane rows of part bytes: tile by tile through the description.
    const uint64_t read = LayoutTileReadBytes(layout, width, height);
    for (uint64_t t = 0; t < count; ++t) {
      LayoutRowIndexes(layout, first + t * tileBytes, read, width, height, y, entries + t * width);
    }
    return;
  }
  PlanePlan plan{};
  plan.Rows = planes;
  InPlaneCount(layout.Bits, [&]<unsigned kBits>() {
    PlanarLine<kBits, PlanarKernel::Spread>::StartLine(&plan, width, y);
    WalkTilesLine<PlanarEntries<kBits>, 0>(entries, width, first, tileBytes, count, plan, width);
  });
}
