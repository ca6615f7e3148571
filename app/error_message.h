// Every failure the program reports is one modal box owned by the main window, captioned
// "Error", with the information icon and a single OK button.
#pragma once

#include "platform/platform.h"

inline void ShowErrorMessage(WindowHandle owner, const char* text) {
  PlatformMessageBox(owner, text, "Error", MB_ICONINFORMATION | MB_OK);
}
