// The program's window classes and the system procedure every window of theirs runs.
#pragma once

#include "platform/win32/win32_backend.h"

// The program's record of a class registered under the name (case ignored), or null.
const WindowClass* FindWindowClass(const char* className);

// Hands each message to the program's procedure of the window.
LRESULT CALLBACK MainWindowEntry(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
