// The menu command table.
#include "app/menu_commands.h"

#include "app/data_file_commands.h"
#include "app/dialogs.h"
#include "app/export_bitmap_command.h"
#include "app/import_bitmap_command.h"
#include "app/load_palette_command.h"
#include "resources/resource_ids.h"

namespace {

void ExitProgram(WindowHandle window) {
  PlatformPostMessage(window, WM_CLOSE, 0, 0);
}

struct MenuCommand {
  uint16_t Id;
  void (*Handler)(WindowHandle window);
};

constexpr MenuCommand kMenuCommands[] = {
    {kCommandOpen, OpenDataFile},
    {kCommandSave, SaveDataFile},
    {kCommandSaveAs, SaveDataFileAs},
    {kCommandLoadPalette, LoadPaletteFile},
    {kCommandImportBitmap, CheckImportBitmap},
    {kCommandExportBitmap, ExportBitmap},
    {kCommandSettings, RunSettingsDialog},
    {kCommandExit, ExitProgram},
    {kCommandAbout, RunAboutDialog},
};

}  // namespace

void RunMenuCommand(WindowHandle window, uint16_t commandId) {
  for (const MenuCommand& command : kMenuCommands) {
    if (command.Id == commandId) {
      command.Handler(window);
      return;
    }
  }
}
