#include "app/data_file_commands.h"

#include <cstdint>

#include "app/error_message.h"
#include "app/file_dialogs.h"
#include "data/data_buffer.h"
#include "files/data_file.h"
#include "resources/resource_ids.h"
#include "view/page_renderer.h"
#include "view/view_state.h"

namespace {

constexpr uint16_t kCommandsEnabledByOpen[] = {kCommandSave, kCommandSaveAs, kCommandLoadPalette,
                                               kCommandImportBitmap, kCommandExportBitmap};

// An Open that failed leaves no bytes: writing them would empty the named file (with Save,
// the very file that just failed to load), so nothing is written.
void WriteDataBuffer(WindowHandle window) {
  if (DataBuffer.Block == nullptr) {
    ShowErrorMessage(window, "Error saving file - no file loaded");
    return;
  }
  if (!WriteDataFile(TileFileDialog.FileName, DataBuffer.Block, DataBuffer.Count)) {
    ShowErrorMessage(window, "Error saving file");
  }
}

}  // namespace

void OpenDataFile(WindowHandle window) {
  if (!PlatformGetOpenFileName(&TileFileDialog)) {
    return;
  }
  const DataFileLoad load = LoadDataFile(TileFileDialog.FileName);
  if (load == DataFileLoad::CannotOpen) {
    ShowErrorMessage(window, "Error loading file");
    return;
  }
  ViewState.ViewOffset = 0;
  if (load == DataFileLoad::NotEnoughMemory) {
    // The file was opened, so the page is still drawn (empty) and the commands enabled.
    ShowErrorMessage(window, "Error loading file - not enough memory");
  }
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
