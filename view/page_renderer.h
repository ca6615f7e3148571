// Drawing the current page into the WorkBitmap, the title line, and copying it to the screen.
#pragma once

#include <string>

#include "platform/platform.h"

inline constexpr char kProductName[] = "Tessarine";

// The title line for the current ViewState (Columns as last fitted).
std::string FormatTitleLine();
// Clears the WorkBitmap, refits the grid, sets the window title and draws every tile.
void RenderPage(WindowHandle window);
// Copies the WorkBitmap one to one to the library's screen bitmap and shows it in the window.
void PresentPage();
