// The File menu's Open, Save and Save As.
#pragma once

#include "platform/platform.h"

// Open: chooses a file with TileFileDialog, loads it whole, shows it from offset 0 and
// enables the file commands. Reports "Error loading file" or "Error loading file - not
// enough memory".
void OpenDataFile(WindowHandle window);
// Opens the named file as Open opens a chosen one: the name (made absolute, its bytes as they
// are) goes into TileFileDialog, so Save writes to it and the next dialog starts there. A name
// too long for the dialog's record gives "Error loading file" and changes nothing else.
void OpenNamedDataFile(WindowHandle window, const char* path);
// Save: writes the loaded bytes to the name in TileFileDialog, without a dialog. Reports
// "Error saving file", or "Error saving file - no file loaded" after an Open that failed.
void SaveDataFile(WindowHandle window);
// Save As: chooses a name with TileFileDialog, then writes as Save does.
void SaveDataFileAs(WindowHandle window);
