#include "files/data_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/error_message.h"
#include "files/data_buffer.h"
#include "files/file_dialogs.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "resources/resource_ids.h"
#include "view/page_renderer.h"
#include "view/view_state.h"

namespace {

constexpr uint16_t kCommandsEnabledByOpen[] = {kCommandSave, kCommandSaveAs, kCommandLoadPalette,
                                               kCommandImportBitmap, kCommandExportBitmap};

// The count is 32-bit: a longer file is refused whole rather than loaded cut short.
constexpr uint64_t kLongestFile = UINT32_MAX;

void LoadOpenedFile(WindowHandle window, std::FILE* file, uint64_t length) {
  // A zero-length file still gets a block, so that it counts as loaded for Save.
  uint8_t* block = length > kLongestFile
                       ? nullptr
                       : static_cast<uint8_t*>(std::malloc(length == 0 ? 1 : length));
  if (block == nullptr) {
    ShowErrorMessage(window, "Error loading file - not enough memory");
    return;
  }
  DataBuffer.Block = block;
  // At most kLongestFile bytes, so the count read always fits.
  DataBuffer.Count = static_cast<uint32_t>(ReadInputBytes(file, block, length));
}

// Writes the loaded bytes to the name in TileFileDialog, replacing the old file only once
// every byte is safely written.
void WriteDataBuffer(WindowHandle window) {
  if (DataBuffer.Block == nullptr) {
    ShowErrorMessage(window, "Error saving file - no file loaded");
    return;
  }
  OutputFile file;
  if (!OpenOutputFile(TileFileDialog.FileName, &file)) {
    ShowErrorMessage(window, "Error saving file");
    return;
  }
  WriteOutputFile(&file, DataBuffer.Block, DataBuffer.Count);
  if (!CloseOutputFile(&file)) {
    ShowErrorMessage(window, "Error saving file");
  }
}

}  // namespace

void OpenDataFile(WindowHandle window) {
  if (!PlatformGetOpenFileName(&TileFileDialog)) {
    return;
  }
  ReleaseDataBuffer();
  uint64_t length = 0;
  std::FILE* file = OpenInputFile(TileFileDialog.FileName, &length);
  if (file == nullptr) {
    ShowErrorMessage(window, "Error loading file");
    return;
  }
  ViewState.ViewOffset = 0;
  LoadOpenedFile(window, file, length);
  std::fclose(file);
  RenderPage(window);
  PresentPage();
  for (const uint16_t command : kCommandsEnabledByOpen) {
    PlatformEnableMenuItem(window, command);
  }
}

void SaveDataFile(WindowHandle window) {
  WriteDataBuffer(window);
}

void SaveDataFileAs(WindowHandle window) {
  if (!PlatformGetSaveFileName(&TileFileDialog)) {
    return;
  }
  WriteDataBuffer(window);
}
