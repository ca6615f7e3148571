// Qt wheel turns as the packed parameters of a Windows wheel message.
#pragma once

#include <Qt>

#include <cstdint>

struct WheelParameters {
  uintptr_t WParam;  // key state in the low 16 bits, signed delta in the high 16
  intptr_t LParam;   // cursor's screen x in the low 16 bits, y in the high 16, both signed
};

// False for a turn with no vertical part: it sends no message.
bool WheelMessageFor(int verticalDelta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                     int screenX, int screenY, WheelParameters* parameters);
