#pragma once

#include <cstdint>

#include "platform/platform.h"

// One key press (auto-repeat included) of the main window, by virtual-key code.
void HandleKeyDown(WindowHandle window, uintptr_t virtualKey);
