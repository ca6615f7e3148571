// The File menu's Open, Save and Save As.
#pragma once

#include "platform/platform.h"

// Open: chooses a file with TileFileDialog, loads it whole, shows it from offset 0 and
// enables the file commands. Reports "Error loading file" or "Error loading file - not
// enough memory".
void OpenDataFile(WindowHandle window);
// Save: writes the loaded bytes to the name in TileFileDialog, without a dialog. Reports
// "Error saving file", or "Error saving file - no file loaded" after an Open that failed.
void SaveDataFile(WindowHandle window);
// Save As: chooses a name with TileFileDialog, then writes as Save does.
void SaveDataFileAs(WindowHandle window);
