// The linear and planar families' line kernels, called directly: every byte value of a linear
// row, and every byte value of every plane (the other planes' bytes varied), in every bit order
// and plane grouping, must come out as the bytes the library stores for the palette entry the
// layout description gives each pixel, and nothing past a line may change.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "options/layout_grammar.h"
#include "platform/processor.h"
#include "tests/support/test_palettes.h"
#include "view/colour_tables.h"
#include "view/linear_family.h"
#include "view/planar_kernels.h"

namespace {

constexpr uint8_t kGuard = 0xA5;
constexpr uint64_t kGuardBytes = 16;

PixelLayout Parsed(const char* text) {
  PixelLayout layout{};
  std::string problem;
  EXPECT_TRUE(ParsePixelLayout(text, &layout, &problem)) << text << ": " << problem;
  return layout;
}

class IndexedLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_color_depth(24);
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    FillPaletteWithoutBlack();
    for (int i = 0; i < kPaletteEntries; ++i) {
      const Colour colour = PaletteColour(static_cast<uint8_t>(i));
      uint8_t stored[4] = {0, 0, 0, 0};
      bmp_write24(reinterpret_cast<uintptr_t>(stored),
                  makecol24(colour.Red, colour.Green, colour.Blue));
      wanted_[i] = std::vector<uint8_t>(stored, stored + 3);
    }
  }

  // The first pixel of the line whose bytes are not the library's for its entry, or a changed
  // guard byte; empty when there is none. `entry(x)` is the description's entry of pixel x.
  template <typename Entry>
  std::string LineFault(const std::vector<uint8_t>& out, uint64_t count, Entry entry) const {
    for (uint64_t x = 0; x < count; ++x) {
      if (std::vector<uint8_t>(out.begin() + 3 * x, out.begin() + 3 * x + 3) != wanted_[entry(x)]) {
        return "pixel " + std::to_string(x) + " of " + std::to_string(count);
      }
    }
    for (uint64_t b = 3 * count; b < out.size(); ++b) {
      if (out[b] != kGuard) {
        return "byte " + std::to_string(b - 3 * count) + " past a line of " + std::to_string(count);
      }
    }
    return std::string();
  }

  std::vector<uint8_t> wanted_[kPaletteEntries];
};

// Every byte value in turn, cut into lines that end inside a byte, on a byte's end, and as wide
// as the view.
TEST_F(IndexedLinesTest, LinearLinesOfEveryByteValueInEveryBitOrder) {
  std::vector<uint8_t> probe(1024);
  for (size_t i = 0; i < probe.size(); ++i) {
    probe[i] = static_cast<uint8_t>(i * 167 + i / 256);
  }
  for (const char* name : {"linear:1", "linear:1:lsb", "linear:2", "linear:2:lsb", "linear:4",
                           "linear:4:lsb", "linear:8"}) {
    const PixelLayout layout = Parsed(name);
    PrepareEntryColours(1u << layout.Bits);
    PrepareLinearPictures(layout);
    const uint64_t perByte = 8u / layout.Bits;
    for (const uint64_t count : {1u, 2u, 3u, 5u, 7u, 8u, 9u, 13u, 16u, 17u, 24u, 640u}) {
      for (uint64_t first = 0; first + (count + perByte - 1) / perByte <= probe.size();
           first += 256 / perByte + 1) {
        const uint8_t* row = probe.data() + first;
        std::vector<uint8_t> out(3 * count + kGuardBytes, kGuard);
        FillLinearLine(layout, out.data(), row, count);
        ASSERT_EQ(
            LineFault(out, count, [&](uint64_t x) { return LinearPixelValue(layout, row, x); }), "")
            << name << " from byte " << first;
      }
    }
  }
}

// A tile's row 1 with plane q's bytes of it taking every value, the other planes' their own
// values (odd steps reach all 256), for each kernel the processor can run.
TEST_F(IndexedLinesTest, PlanarLinesOfEveryByteOfEveryPlaneByEveryKernel) {
  const char* const layouts[] = {"planar:1:1", "planar:2:1", "planar:2:2", "planar:3:2",
                                 "planar:3:3", "planar:4:1", "planar:4:2", "planar:4:4",
                                 "planar:5:2", "planar:6:2", "planar:6:3", "planar:7:7",
                                 "planar:8:1", "planar:8:2", "planar:8:8"};
  const uint64_t height = 2;
  const uint64_t y = 1;
  for (const char* name : layouts) {
    const PixelLayout layout = Parsed(name);
    std::vector<PlanarKernel> kernels = {PlanarKernel::Spread};
    if (layout.Bits <= 2) {
      kernels.push_back(PlanarKernel::Pictures);
    }
#if defined(TESSARINE_X86_SIMD)
    if (layout.Bits >= 3 && layout.Bits <= 4 && ProcessorHasSsse3()) {
      kernels.push_back(PlanarKernel::Shuffles);
    }
    if (layout.Bits > 4) {
      kernels.push_back(PlanarKernel::ByteMasks);
    }
#endif
    for (const PlanarKernel kernel : kernels) {
      PrepareEntryColours(1u << layout.Bits);
      PreparePlanarTables(layout, kernel);
      for (const uint64_t width : {8u, 12u, 16u}) {
        const PlaneRows rows = PlaneRowsOf(layout, width, height);
        const uint64_t rowBytes = (width + 7) / 8;
        std::vector<uint8_t> tile(LayoutTileBytes(layout, static_cast<uint16_t>(width), height));
        for (unsigned plane = 0; plane < layout.Bits; ++plane) {
          for (unsigned value = 0; value < 256; ++value) {
            for (unsigned p = 0; p < layout.Bits; ++p) {
              for (uint64_t b = 0; b < rowBytes; ++b) {
                tile[rows.Base[p] + y * rows.Step[p] + b] = static_cast<uint8_t>(
                    p == plane ? value + 77 * b : value * (2 * p + 3) + 17 * p + 5 * b);
              }
            }
            std::vector<uint8_t> out(3 * width + kGuardBytes, kGuard);
            FillPlanarLine(layout, kernel, out.data(), tile.data(), width, height, y);
            ASSERT_EQ(LineFault(out, width,
                                [&](uint64_t x) {
                                  return LayoutPixelValue(layout, tile.data(), width, height, y, x);
                                }),
                      "")
                << name << ", kernel " << static_cast<int>(kernel) << ", width " << width
                << ", plane " << plane << " byte " << value;
          }
        }
      }
    }
  }
}

}  // namespace
