#include "palette/palette_file.h"

#include <cstdint>
#include <cstdio>

#include "app/error_message.h"
#include "files/file_dialogs.h"
#include "files/input_file.h"
#include "palette/palette.h"
#include "view/page_renderer.h"

namespace {

constexpr uint64_t kPaletteFileBytes = 3 * kPaletteEntries;

// 8-bit file components become the palette's 6-bit ones.
void TakeColours(const uint8_t* bytes) {
  for (int i = 0; i < kPaletteEntries; ++i) {
    Palette[i].Red = static_cast<uint8_t>(bytes[3 * i] >> 2);
    Palette[i].Green = static_cast<uint8_t>(bytes[3 * i + 1] >> 2);
    Palette[i].Blue = static_cast<uint8_t>(bytes[3 * i + 2] >> 2);
  }
}

}  // namespace

void LoadPaletteFile(WindowHandle window) {
  if (!PlatformGetOpenFileName(&PaletteFileDialog)) {
    return;
  }
  uint64_t length = 0;
  std::FILE* file = OpenInputFile(PaletteFileDialog.FileName, &length);
  if (file == nullptr) {
    ShowErrorMessage(window, "Error loading file");
    return;
  }
  if (length != kPaletteFileBytes) {
    ShowErrorMessage(window, "Not a palette file");
    std::fclose(file);
    return;
  }
  // Read whole before any entry changes: a file that shrank since its length was taken
  // leaves the palette as it was rather than half replaced.
  uint8_t bytes[kPaletteFileBytes];
  if (ReadInputBytes(file, bytes, sizeof(bytes)) == sizeof(bytes)) {
    TakeColours(bytes);
  }
  RenderPage(window);
  PresentPage();
  std::fclose(file);
}
