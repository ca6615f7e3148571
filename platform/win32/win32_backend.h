// What the Win32 backend's files share: the records behind the layer's handles, the text
// conversions at the system's boundary and the whole scale the view is shown at.
//
// The layer's own header comes first: its message and key constants keep the values of the
// system's, which windows.h then defines again as macros. Windows' BITMAP is renamed on the
// way in, so that the name stays Allegro's.
#pragma once

#include "platform/platform.h"

#define BITMAP WINDOWS_BITMAP
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef BITMAP

#include <string>

struct PlatformWindow {
  HWND Handle = nullptr;  // null once the window is destroyed; the record stays
  WindowProc Procedure = nullptr;
  int Scale = 1;  // device pixels per view pixel
};

struct PlatformDialog {
  HWND Handle = nullptr;
  DialogProc Procedure = nullptr;
};

// UTF-8 inside the program, UTF-16 at the system's calls. Invalid sequences become U+FFFD.
std::wstring WideFromUtf8(const char* text);
std::string Utf8FromWide(const wchar_t* text, size_t length);
std::string Utf8FromWide(const wchar_t* text);

// The record of a live window of the program's own, or null.
PlatformWindow* WindowRecord(HWND handle);
// The window's handle, or null once it is gone.
HWND LiveHandle(WindowHandle window);

// The largest whole number of device pixels per view pixel that the monitor's scale allows
// and that leaves the window inside its work area; 1 at 100 % and below.
int WholeScaleFor(HWND window, int clientWidth, int clientHeight);

// Paints the last presented page at the window's scale into a device context whose origin is
// the client area's; what lies beyond the page is left to the black background.
void PaintPresentedPage(HWND window, HDC context);

// The menu bar built from a menu resource of the program; null when there is none.
HMENU BuildMenuBar(int menuId);
