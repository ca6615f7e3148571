// The palette's start-up contents.
#include <allegro.h>
#include <gtest/gtest.h>

#include "palette/palette.h"

namespace {

TEST(PaletteTest, ZeroBeforeStartUpFillsIt) {
  for (int i = 0; i < kPaletteEntries; ++i) {
    EXPECT_EQ(Palette[i].Red, 0) << i;
    EXPECT_EQ(Palette[i].Green, 0) << i;
    EXPECT_EQ(Palette[i].Blue, 0) << i;
    EXPECT_EQ(Palette[i].Pad, 0) << i;
  }
}

TEST(PaletteTest, DefaultCopiesTheLibrarysFirst255Entries) {
  for (PaletteEntry& entry : Palette) {
    entry = PaletteEntry{0, 0, 0, 0};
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
