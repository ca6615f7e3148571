// The three open/save-dialog records the file commands share, prepared once at start-up.
// Each keeps the last path chosen through it; its folder goes back to the settings file.
#pragma once

#include "platform/platform.h"

inline constexpr int kFolderTextCapacity = 260;  // characters, the terminator included

extern FileDialog TileFileDialog;     // Open and Save As
extern FileDialog PaletteFileDialog;  // Load Palette
extern FileDialog BitmapFileDialog;   // Import Bitmap and Export Bitmap

// Initial folders, read from the settings file before the dialogs are prepared.
extern char TileInitialFolder[kFolderTextCapacity];
extern char PaletteInitialFolder[kFolderTextCapacity];
extern char BitmapInitialFolder[kFolderTextCapacity];

// Clears each record and gives it its owner, filter, file-name buffer, initial folder and
// flags, in the order Tile, Palette, Bitmap.
void PrepareFileDialogs(WindowHandle owner);
// Makes the three file-name buffers empty.
void ClearFileDialogNames();
