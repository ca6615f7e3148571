#pragma once

#include <cstdint>

#include "platform/platform.h"

// One wheel message: the key-state flags, the signed wheel delta (positive forward, away
// from the user) and the cursor's screen position.
void HandleMouseWheel(WindowHandle window, uint16_t keyState, int16_t delta, int16_t x, int16_t y);
