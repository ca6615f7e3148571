// The 16- and 24-bit line conversions of a whole page, plain and with SSSE3, called directly
// on every pixel value the formats have, in every component layout the library can give:
// each pixel must come out as the bytes the library stores for the colour the pixel-format
// table gives it, and nothing past a line may change.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "view/pixel_formats.h"
#include "view/pixel_groups_ssse3.h"
#include "view/pixel_stores.h"
#include "view/tile_colours.h"
#include "view/view_state.h"

namespace {

// Every 5:5:5 word with bit 15 clear and set, or every byte value in each of the four places
// of a 24-bit-mode pixel (an odd multiplier runs a place through all 256 values).
std::vector<uint8_t> Probe(uint8_t mode) {
  std::vector<uint8_t> bytes;
  if (mode == 16) {
    for (uint32_t word = 0; word < 0x10000u; ++word) {
      bytes.push_back(static_cast<uint8_t>(word >> 8));
      bytes.push_back(static_cast<uint8_t>(word));
    }
  } else {
    for (uint32_t pixel = 0; pixel < 256; ++pixel) {
      for (uint32_t place = 0; place < 4; ++place) {
        bytes.push_back(static_cast<uint8_t>(pixel * (2 * place + 1) + 64 * place));
      }
    }
  }
  return bytes;
}

// The three bytes the library's 3-byte store writes for the colour the table gives pixel x.
std::vector<uint8_t> WantedBytes(const PixelFormat& format, const uint8_t* bytes, uint64_t x) {
  const Colour colour = PixelColour(format, PixelValue(format, bytes, x));
  uint8_t stored[4] = {0, 0, 0, 0};
  bmp_write24(reinterpret_cast<uintptr_t>(stored),
              makecol24(colour.Red, colour.Green, colour.Blue));
  return std::vector<uint8_t>(stored, stored + 3);
}

using LineFill = void (*)(uint8_t* out, const uint8_t* bytes, uint64_t count);

// Line lengths the probe is cut into, so that every remainder of a group of four ends a line
// and a line as wide as the view runs the long loop.
constexpr uint64_t kLengths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 640};
constexpr uint8_t kGuard = 0xA5;
constexpr uint64_t kGuardBytes = 16;

// The probe, line after line, through `fill`: the first pixel that differs from the table's,
// or a guard byte past a line that changed; empty when there is none.
std::string FirstFault(uint8_t mode, LineFill fill) {
  const PixelFormat& format = *FindPixelFormat(mode);
  const std::vector<uint8_t> probe = Probe(mode);
  const uint64_t pixelBytes = format.DataBits / 8u;
  const uint64_t pixels = probe.size() / pixelBytes;
  uint64_t x = 0;
  for (size_t n = 0; x < pixels; n = (n + 1) % std::size(kLengths)) {
    const uint64_t count = std::min(kLengths[n], pixels - x);
    std::vector<uint8_t> out(3 * count + kGuardBytes, kGuard);
    const uint8_t* line = probe.data() + x * pixelBytes;
    fill(out.data(), line, count);
    for (uint64_t k = 0; k < count; ++k) {
      if (std::vector<uint8_t>(out.begin() + 3 * k, out.begin() + 3 * k + 3) !=
          WantedBytes(format, line, k)) {
        return "pixel " + std::to_string(x + k) + " of the probe, in a line of " +
               std::to_string(count);
      }
    }
    for (uint64_t b = 3 * count; b < out.size(); ++b) {
      if (out[b] != kGuard) {
        return "byte " + std::to_string(b - 3 * count) + " past a line of " + std::to_string(count);
      }
    }
    x += count;
  }
  return std::string();
}

// The library's 24-bit component layouts: blue or red in the low byte, the two the
// conversions have shortcuts for, and any other.
struct LayoutCase {
  const char* Name;
  uint8_t Mode;
  int RedShift;
  int GreenShift;
  int BlueShift;
  Layout Prepared;
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.Name;
}

const LayoutCase kLayoutCases[] = {
    {"Words555BlueLow", 16, 16, 8, 0, Layout::BlueFirst},
    {"Words555RedLow", 16, 0, 8, 16, Layout::RedFirst},
    {"Words555GreenLow", 16, 8, 0, 16, Layout::Tables},
    {"Bgr888BlueLow", 24, 16, 8, 0, Layout::BlueFirst},
    {"Bgr888RedLow", 24, 0, 8, 16, Layout::RedFirst},
    {"Bgr888GreenLow", 24, 8, 0, 16, Layout::Tables},
    {"Bgr888GreenHigh", 24, 0, 16, 8, Layout::Tables},
};

class PixelLinesTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  void SetUp() override {
    set_color_depth(24);
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    shifts_[0] = _rgb_r_shift_24;
    shifts_[1] = _rgb_g_shift_24;
    shifts_[2] = _rgb_b_shift_24;
    _rgb_r_shift_24 = GetParam().RedShift;
    _rgb_g_shift_24 = GetParam().GreenShift;
    _rgb_b_shift_24 = GetParam().BlueShift;
    ViewState = kInitialViewState;
    ViewState.BppMode = GetParam().Mode;
    PrepareTileColours();
    ASSERT_EQ(ComponentLayout, GetParam().Prepared);
  }
  void TearDown() override {
    _rgb_r_shift_24 = shifts_[0];
    _rgb_g_shift_24 = shifts_[1];
    _rgb_b_shift_24 = shifts_[2];
    ViewState = kInitialViewState;
  }
  int shifts_[3] = {0, 0, 0};
};

template <uint8_t kMode, Layout kLayout>
void PlainLine(uint8_t* out, const uint8_t* bytes, uint64_t count) {
  FillWholeLine<kMode, kLayout>(out, bytes, count);
}

// The line fill `pick` gives for the mode in the layout the colours were prepared in.
template <typename Pick>
LineFill LineFor(uint8_t mode, Pick pick) {
  LineFill fill = nullptr;
  InPixelMode(mode, [&]<uint8_t kMode, Layout kLayout>() {
    if (kLayout == ComponentLayout) {
      fill = pick.template operator()<kMode, kLayout>();
    }
  });
  return fill;
}

TEST_P(PixelLinesTest, PlainLinesGiveTheTablesBytes) {
  const LineFill fill = LineFor(GetParam().Mode, []<uint8_t kMode, Layout kLayout>() {
    return LineFill{PlainLine<kMode, kLayout>};
  });
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(FirstFault(GetParam().Mode, fill), "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, PixelLinesTest, ::testing::ValuesIn(kLayoutCases),
                         CaseName<LayoutCase>);

#if defined(TESSARINE_SSSE3_LINES)
class Ssse3LinesTest : public PixelLinesTest {};

template <uint8_t kMode, Layout kLayout>
void Ssse3Line(uint8_t* out, const uint8_t* bytes, uint64_t count) {
  FillLineSsse3<kMode, kLayout>(out, bytes, count);
}

TEST_P(Ssse3LinesTest, ShuffledLinesGiveTheTablesBytes) {
  if (!__builtin_cpu_supports("ssse3")) {
    GTEST_SKIP() << "this processor has no SSSE3";
  }
  const LineFill fill = LineFor(GetParam().Mode, []<uint8_t kMode, Layout kLayout>() {
    if constexpr (kMode >= 16 && kLayout != Layout::Tables) {
      return LineFill{Ssse3Line<kMode, kLayout>};
    } else {
      return LineFill{nullptr};
    }
  });
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(FirstFault(GetParam().Mode, fill), "");
}

// The shuffles serve only the two layouts with shortcuts.
std::vector<LayoutCase> ShuffledLayouts() {
  std::vector<LayoutCase> cases;
  for (const LayoutCase& c : kLayoutCases) {
    if (c.Prepared != Layout::Tables) {
      cases.push_back(c);
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Layouts, Ssse3LinesTest, ::testing::ValuesIn(ShuffledLayouts()),
                         CaseName<LayoutCase>);
#endif

}  // namespace
