// A whole session as a user has it, from the first start to the next: open a file, change
// the view with keys and the wheel, load a palette, export the page, save, exit, start again.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/scripted/scripted_platform.h"
#include "resources/resource_ids.h"
#include "tests/support/bmp_reader.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Key(uint32_t code) {
  scripted::QueueMessage(WM_KEYDOWN, code, 0);
}
void Command(uint16_t id) {
  scripted::QueueMessage(WM_COMMAND, id, 0);
}

class TypicalUseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted::Reset();
    scripted::SetModulePath(folder_.File("tessarine"));
  }
  int Run() { return TessarineMain(PlatformProgramInstance(), SW_SHOWNORMAL); }

  TempFolder folder_;
};

TEST_F(TypicalUseTest, OpenViewPaletteExportSaveAndComeBack) {
  const std::vector<uint8_t> data = CountingBytes(700000, 7);
  WriteFileBytes(folder_.File("bank.bin"), data);
  std::vector<uint8_t> palette(768);
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i] = static_cast<uint8_t>(255 - i % 256);
  }
  WriteFileBytes(folder_.File("grey.act"), palette);

  std::string titleAfterOpen;
  bool saveEnabled = false;
  int screenRedAtOrigin = -1;
  scripted::QueueFileChoice(folder_.File("bank.bin"));
  Command(kCommandOpen);
  scripted::QueueAction([&] {
    titleAfterOpen = scripted::CurrentTitle();
    saveEnabled = scripted::MenuItemEnabled(kCommandSave);
  });
  Key('4');  // 8 bits per pixel
  Key('J');
  Key('I');
  Key(VK_NEXT);
  scripted::QueueFileChoice(folder_.File("grey.act"));
  Command(kCommandLoadPalette);
  scripted::QueueAction([&] { screenRedAtOrigin = getr24(getpixel(screen, 0, 0)); });
  scripted::QueueFileChoice(folder_.File("page.bmp"));
  Command(kCommandExportBitmap);
  scripted::QueueFileChoice(folder_.File("copy.bin"));
  Command(kCommandSaveAs);
  Command(kCommandExit);

  EXPECT_EQ(Run(), 0);

  EXPECT_TRUE(scripted::MessageBoxes().empty());
  EXPECT_EQ(titleAfterOpen,
            "Tessarine - Offset: 0x00000000 \\ t. width = 640 \\ t. height = 480 \\ bpp = 4 \\ "
            "col num = 1 \\ Auto col = on");
  EXPECT_TRUE(saveEnabled);
  // Page Down stepped one 639 x 479 page of 8-bit pixels.
  EXPECT_EQ(scripted::CurrentTitle(),
            "Tessarine - Offset: 0x0004aba1 \\ t. width = 639 \\ t. height = 479 \\ bpp = 8 \\ "
            "col num = 1 \\ Auto col = on");
  // The first pixel shown is the byte at the new offset, through the loaded palette.
  const uint8_t shown = data[639 * 479];
  EXPECT_EQ(screenRedAtOrigin, (palette[3 * shown] >> 2) * 4);

  EXPECT_EQ(ReadFileBytes(folder_.File("copy.bin")), data);

  const std::vector<uint8_t> bitmap = ReadFileBytes(folder_.File("page.bmp"));
  ASSERT_GE(bitmap.size(), 1078u);
  EXPECT_EQ(bitmap[0], 'B');
  EXPECT_EQ(bitmap[1], 'M');
  EXPECT_EQ(LittleEndian32(bitmap, 2), bitmap.size());
  EXPECT_EQ(static_cast<int32_t>(LittleEndian32(bitmap, 18)), 639);
  EXPECT_EQ(static_cast<int32_t>(LittleEndian32(bitmap, 22)), -479);
  EXPECT_EQ(LittleEndian32(bitmap, 10), 1078u);
  // Lines of 639 bytes are padded to 640; the first line is the page's first pixels.
  EXPECT_EQ(bitmap.size(), 1078u + 640u * 479u);
  EXPECT_EQ(0, std::memcmp(&bitmap[1078], &data[639 * 479], 639));

  const std::string settings = ReadText(folder_.File("tessa.ini"));
  EXPECT_NE(settings.find("DefaultBPPMode=8"), std::string::npos) << settings;
  EXPECT_NE(settings.find("DefaultTileWidth=639"), std::string::npos) << settings;
  EXPECT_NE(settings.find("DefaultTileHeight=479"), std::string::npos) << settings;
  EXPECT_NE(settings.find("TilePath=" + folder_.Path() + "/"), std::string::npos) << settings;
  EXPECT_NE(settings.find("BitmapPath=" + folder_.Path() + "/"), std::string::npos) << settings;

  // The next start comes back with the same view, from offset 0.
  scripted::Reset();
  scripted::SetModulePath(folder_.File("tessarine"));
  Key(VK_HOME);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(scripted::CurrentTitle(),
            "Tessarine - Offset: 0x00000000 \\ t. width = 639 \\ t. height = 479 \\ bpp = 8 \\ "
            "col num = 1 \\ Auto col = on");
}

}  // namespace
