// Load Palette: choosing a colour-table file, its two refusals, and the redraw.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_buffer.h"
#include "app/file_dialogs.h"
#include "palette/palette.h"
#include "app/load_palette_command.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/support/bitmap_picture.h"
#include "tests/support/case_name.h"
#include "tests/support/open_descriptors.h"
#include "tests/support/redraw_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"
#include "view/page_renderer.h"
#include "view/view_state.h"
#include "view/work_bitmap.h"

namespace {

class PaletteFileTest : public RedrawFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RedrawFixture::SetUp());
    clear_bitmap(WorkBitmap);
    PrepareFileDialogs(window_);
    ClearFileDialogNames();
    InitDefaultPalette();
    // One 16x16 tile showing every byte value once.
    ViewState.BppMode = 8;
    ViewState.TileWidth = 16;
    ViewState.TileHeight = 16;
    LoadDataBuffer(EveryByteValue());
  }

  static std::vector<PaletteEntry> PaletteNow() {
    return std::vector<PaletteEntry>(Palette, Palette + kPaletteEntries);
  }
  static bool SamePalette(const std::vector<PaletteEntry>& before) {
    return std::memcmp(before.data(), Palette, sizeof(Palette)) == 0;
  }

  TempFolder folder_;
};

struct RefusedCase {
  const char* Name;
  int Size;  // bytes of the file; -1: a folder; -2: nothing there
  const char* Message;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.Name;
}

const RefusedCase kRefusedCases[] = {
    {"Empty", 0, "Not a palette file"},     {"OneShort", 767, "Not a palette file"},
    {"OneOver", 769, "Not a palette file"}, {"WithATrailer", 772, "Not a palette file"},
    {"Folder", -1, "Error loading file"},   {"Missing", -2, "Error loading file"},
};

class RefusedPaletteTest : public PaletteFileTest,
                           public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPaletteTest, ReportsAndChangesNothing) {
  const RefusedCase& c = GetParam();
  const std::string path = folder_.File("colours.act");
  if (c.Size >= 0) {
    WriteFileBytes(path, std::vector<uint8_t>(static_cast<size_t>(c.Size), 0xFF));
  } else if (c.Size == -1) {
    std::filesystem::create_directory(path);
  }
  const std::vector<PaletteEntry> before = PaletteNow();
  const size_t titles = scripted::Titles().size();
  const int descriptors = OpenDescriptors();
  scripted::QueueFileChoice(path);

  LoadPaletteFile(window_);

  ASSERT_EQ(scripted::FileDialogs().size(), 1u);
  EXPECT_EQ(scripted::FileDialogs()[0].Dialog, &PaletteFileDialog);
  EXPECT_FALSE(scripted::FileDialogs()[0].Save);
  ASSERT_EQ(scripted::MessageBoxes().size(), 1u);
  const scripted::MessageBoxRecord& box = scripted::MessageBoxes()[0];
  EXPECT_EQ(box.Text, c.Message);
  EXPECT_EQ(box.Caption, "Error");
  EXPECT_EQ(box.Flags, static_cast<uint32_t>(MB_ICONINFORMATION | MB_OK));
  EXPECT_EQ(box.Owner, window_);
  EXPECT_TRUE(SamePalette(before));
  EXPECT_EQ(scripted::PresentCount(), 0);
  EXPECT_EQ(scripted::Titles().size(), titles);
  EXPECT_EQ(OpenDescriptors(), descriptors) << "the file was left open";
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedPaletteTest, ::testing::ValuesIn(kRefusedCases),
                         CaseName<RefusedCase>);

TEST_F(PaletteFileTest, CancelDoesNothing) {
  const std::vector<PaletteEntry> before = PaletteNow();
  const size_t titles = scripted::Titles().size();
  scripted::QueueFileCancel();

  LoadPaletteFile(window_);

  EXPECT_EQ(scripted::FileDialogs().size(), 1u);
  EXPECT_TRUE(scripted::MessageBoxes().empty());
  EXPECT_TRUE(SamePalette(before));
  EXPECT_EQ(scripted::PresentCount(), 0);
  EXPECT_EQ(scripted::Titles().size(), titles);
}

TEST_F(PaletteFileTest, AllMaximalBytesGiveTheBrightestEntries) {
  WriteFileBytes(folder_.File("white.act"), std::vector<uint8_t>(768, 0xFF));
  scripted::QueueFileChoice(folder_.File("white.act"));

  LoadPaletteFile(window_);

  EXPECT_TRUE(scripted::MessageBoxes().empty());
  for (int i = 0; i < kPaletteEntries; ++i) {
    EXPECT_EQ(Palette[i].Red, 63) << i;
    EXPECT_EQ(Palette[i].Green, 63) << i;
    EXPECT_EQ(Palette[i].Blue, 63) << i;
    EXPECT_EQ(Palette[i].Pad, 0) << i;
  }
  EXPECT_EQ(PixelRgb(screen, 15, 15), (Rgb{252, 252, 252}));
}

TEST_F(PaletteFileTest, LowBitsAreDropped) {
  std::vector<uint8_t> bytes(768);
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<uint8_t>(i);
  }
  WriteFileBytes(folder_.File("ramp.act"), bytes);
  scripted::QueueFileChoice(folder_.File("ramp.act"));

  LoadPaletteFile(window_);

  // File bytes 0..3 are entry 0 and the red of entry 1; 4..7 the rest of entry 1 and entry 2.
  const PaletteEntry wanted[] = {{0, 0, 0, 0}, {0, 1, 1, 0}, {1, 1, 2, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Palette[i].Red, wanted[i].Red) << i;
    EXPECT_EQ(Palette[i].Green, wanted[i].Green) << i;
    EXPECT_EQ(Palette[i].Blue, wanted[i].Blue) << i;
  }
  // Byte 255 of the file is the red of entry 85.
  EXPECT_EQ(Palette[85].Red, 63);
  for (int i = 0; i < kPaletteEntries; ++i) {
    EXPECT_EQ(Palette[i].Red, bytes[3 * i] >> 2) << i;
    EXPECT_EQ(Palette[i].Green, bytes[3 * i + 1] >> 2) << i;
    EXPECT_EQ(Palette[i].Blue, bytes[3 * i + 2] >> 2) << i;
    EXPECT_EQ(Palette[i].Pad, 0) << i;
  }
}

TEST_F(PaletteFileTest, LoadRedrawsWithTheNewColoursAndTheyStay) {
  std::vector<uint8_t> bytes(768);
  for (int i = 0; i < 256; ++i) {
    bytes[3 * i] = static_cast<uint8_t>(255 - i);
    bytes[3 * i + 1] = static_cast<uint8_t>(i);
    bytes[3 * i + 2] = static_cast<uint8_t>(i * 7);
  }
  WriteFileBytes(folder_.File("mine.act"), bytes);
  const int descriptors = OpenDescriptors();
  scripted::QueueFileChoice(folder_.File("mine.act"));

  LoadPaletteFile(window_);

  EXPECT_EQ(OpenDescriptors(), descriptors) << "the file was left open";
  EXPECT_EQ(scripted::PresentCount(), 1);
  EXPECT_EQ(scripted::CurrentTitle(),
            "Tessarine - Offset: 0x00000000 \\ t. width = 16 \\ t. height = 16 \\ bpp = 8 \\ "
            "col num = 40 \\ Auto col = on");
  auto shown = [&](int value) {
    return Rgb{(bytes[3 * value] >> 2) * 4, (bytes[3 * value + 1] >> 2) * 4,
               (bytes[3 * value + 2] >> 2) * 4};
  };
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(PixelRgb(screen, v % 16, v / 16), shown(v)) << "value " << v;
  }

  // Other data drawn later still goes through the loaded colours.
  DataBuffer.Block[0] = 200;
  ViewState.TileWidth = 8;
  RenderPage(window_);
  EXPECT_EQ(PixelRgb(WorkBitmap, 0, 0), shown(200));
}

TEST_F(PaletteFileTest, LoadAtDirectColourStillRedraws) {
  ViewState.BppMode = 24;
  WriteFileBytes(folder_.File("black.act"), std::vector<uint8_t>(768, 0));
  scripted::QueueFileChoice(folder_.File("black.act"));

  LoadPaletteFile(window_);

  EXPECT_EQ(scripted::PresentCount(), 1);
  EXPECT_EQ(Palette[1].Red, 0);
  // Bytes 1, 2, 3 are blue, green and red of the first pixel.
  EXPECT_EQ(PixelRgb(screen, 0, 0), (Rgb{3, 2, 1}));
}

}  // namespace
