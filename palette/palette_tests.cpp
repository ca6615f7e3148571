// The palette's start-up contents.
#include <allegro.h>
#include <gtest/gtest.h>

#include "palette/palette.h"

namespace {

// Taken while the program's statics are being set up, before any test can change them, so
// the test below sees the process's first contents whatever order the tests run in.
struct PaletteCopy {
  PaletteEntry Entries[kPaletteEntries];
};

PaletteCopy CopyPalette() {
  PaletteCopy copy{};
  for (int i = 0; i < kPaletteEntries; ++i) {
    copy.Entries[i] = Palette[i];
  }
  return copy;
}

const PaletteCopy kPaletteAtProcessStart = CopyPalette();

TEST(PaletteTest, ZeroBeforeStartUpFillsIt) {
  for (int i = 0; i < kPaletteEntries; ++i) {
    const PaletteEntry& entry = kPaletteAtProcessStart.Entries[i];
    EXPECT_EQ(entry.Red, 0) << i;
    EXPECT_EQ(entry.Green, 0) << i;
    EXPECT_EQ(entry.Blue, 0) << i;
    EXPECT_EQ(entry.Pad, 0) << i;
  }
}

TEST(PaletteTest, DefaultCopiesTheLibrarysFirst255Entries) {
  // Whatever a palette loaded before left, as tests in one process do.
  for (PaletteEntry& entry : Palette) {
    entry = PaletteEntry{63, 63, 63, 0};
  }
  InitDefaultPalette();
  int lit = 0;
  for (int i = 0; i < kPaletteEntries - 1; ++i) {
    // Taken as the library keeps them: 6-bit, unscaled.
    EXPECT_EQ(Palette[i].Red, default_palette[i].r) << i;
    EXPECT_EQ(Palette[i].Green, default_palette[i].g) << i;
    EXPECT_EQ(Palette[i].Blue, default_palette[i].b) << i;
    EXPECT_LT(Palette[i].Red | Palette[i].Green | Palette[i].Blue, 64) << i;
    EXPECT_EQ(Palette[i].Pad, 0) << i;
    lit += (Palette[i].Red | Palette[i].Green | Palette[i].Blue) != 0 ? 1 : 0;
  }
  EXPECT_GT(lit, 200);
  // The last entry is left black, whatever the library has there.
  EXPECT_EQ(Palette[255].Red, 0);
  EXPECT_EQ(Palette[255].Green, 0);
  EXPECT_EQ(Palette[255].Blue, 0);
  EXPECT_EQ(Palette[255].Pad, 0);
}

}  // namespace
