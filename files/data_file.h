#pragma once

#include "platform/platform.h"

// Open: chooses a file with TileFileDialog, loads it whole, shows it from offset 0 and
// enables the file commands.
void OpenDataFile(WindowHandle window);
// Save: writes the loaded bytes to the name in TileFileDialog, without a dialog.
void SaveDataFile(WindowHandle window);
// Save As: chooses a name with TileFileDialog, then writes as Save does.
void SaveDataFileAs(WindowHandle window);
