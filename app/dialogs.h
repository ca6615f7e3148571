// The About and Settings dialogs.
#pragma once

#include "platform/platform.h"

intptr_t AboutDialogProc(DialogHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t SettingsDialogProc(DialogHandle dialog, uint32_t message, uintptr_t wParam,
                            intptr_t lParam);

// The two menu commands: run the dialog modally, owned by the main window.
void RunAboutDialog(WindowHandle window);
void RunSettingsDialog(WindowHandle window);
