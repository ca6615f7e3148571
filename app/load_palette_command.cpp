#include "app/load_palette_command.h"

#include "app/error_message.h"
#include "app/file_dialogs.h"
#include "files/palette_file.h"
#include "view/page_renderer.h"

void LoadPaletteFile(WindowHandle window) {
  if (!PlatformGetOpenFileName(&PaletteFileDialog)) {
    return;
  }
  switch (ReadPaletteFile(PaletteFileDialog.FileName)) {
    case PaletteFileRead::CannotOpen:
      ShowErrorMessage(window, "Error loading file");
      return;
    case PaletteFileRead::NotAPalette:
      ShowErrorMessage(window, "Not a palette file");
      return;
    case PaletteFileRead::Read:
      break;
  }
  RenderPage(window);
  PresentPage();
}
