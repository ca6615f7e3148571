// The main window's procedure: one branch per message, menu commands through the table.
#pragma once

#include "platform/platform.h"

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
