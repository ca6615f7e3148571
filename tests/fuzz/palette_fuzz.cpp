// libFuzzer target for Load Palette: any bytes as the chosen colour-table file. A file of
// exactly 768 bytes replaces every entry with its bytes divided by 4 and redraws once, the
// page then showing the new colours; any other length gives "Not a palette file" and leaves
// the palette whole and the page undrawn.
#include <allegro.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/startup.h"
#include "tests/fuzz/fuzz_program.h"
#include "data/data_buffer.h"
#include "app/file_dialogs.h"
#include "palette/palette.h"
#include "app/load_palette_command.h"
#include "platform/scripted/scripted_platform.h"
#include "view/view_state.h"
#include "view/work_bitmap.h"

namespace {

constexpr char kPaletteName[] = "colours.act";
constexpr size_t kPaletteFileBytes = 3 * kPaletteEntries;
constexpr int kTileSide = 16;  // one 16x16 tile at 8 bits a pixel shows every entry once

// The page a redraw makes: one tile of the byte values 0 to 255 in order.
void ShowEveryEntry() {
  ViewState = kInitialViewState;
  ViewState.BppMode = 8;
  ViewState.TileWidth = kTileSide;
  ViewState.TileHeight = kTileSide;
  ViewState.AutoAdjustColumns = 0;
  ViewState.DesiredColumns = 1;
  ReleaseDataBuffer();
  auto* block = static_cast<uint8_t*>(std::malloc(kPaletteEntries));
  Require(block != nullptr, "no memory for the data");
  for (int i = 0; i < kPaletteEntries; ++i) {
    block[i] = static_cast<uint8_t>(i);
  }
  DataBuffer.Block = block;
  DataBuffer.Count = kPaletteEntries;
}

void CheckReplaced(const uint8_t* bytes) {
  RequireNoMessage("a 768-byte file was refused");
  RequireRedraws(1, "a loaded palette was not drawn once");
  for (int i = 0; i < kPaletteEntries; ++i) {
    const uint8_t* colour = bytes + 3 * i;
    Require(Palette[i].Red == colour[0] >> 2 && Palette[i].Green == colour[1] >> 2 &&
                Palette[i].Blue == colour[2] >> 2 && Palette[i].Pad == 0,
            "an entry is not the file's colour divided by 4");
    const int shown = _getpixel24(WorkBitmap, i % kTileSide, i / kTileSide);
    Require(shown == makecol(Palette[i].Red * 4, Palette[i].Green * 4, Palette[i].Blue * 4),
            "the redrawn page does not show the loaded colours");
  }
}

void CheckRefused(const PaletteEntry* before) {
  RequireOneError("Not a palette file", "a file of another length was not refused");
  RequireRedraws(0, "a refused palette file redrew");
  Require(std::memcmp(before, Palette, sizeof(Palette)) == 0,
          "a refused palette file changed the palette");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
  StartFuzzedProgram((*argv)[0]);
  ShowEveryEntry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BeginFuzzInput();
  FillPaletteWithoutBlack();
  PaletteEntry before[kPaletteEntries];
  std::memcpy(before, Palette, sizeof(Palette));
  const std::string path = FuzzFile(kPaletteName);
  WriteFuzzFile(path, data, size);

  scripted::QueueFileChoice(path);
  LoadPaletteFile(MainWindow);
  Require(scripted::FileDialogs().size() == 1 && !scripted::FileDialogs()[0].Save &&
              scripted::FileDialogs()[0].Dialog == &PaletteFileDialog,
          "Load Palette did not ask with the palette's open dialog");
  if (size == kPaletteFileBytes) {
    CheckReplaced(data);
  } else {
    CheckRefused(before);
  }
  RequireOnlyFiles({kPaletteName});
  EndFuzzInput();
  return 0;
}
