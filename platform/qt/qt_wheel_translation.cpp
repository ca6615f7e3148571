// Wheel translation: one Qt wheel event is one message, whatever its size.
#include "platform/qt/qt_wheel_translation.h"

#include <algorithm>
#include <limits>

#include "platform/window_messages.h"

namespace {

// A value outside the signed 16-bit field keeps its sign and goes to the nearest end.
uint16_t PackSigned16(int value) {
  const int clamped = std::clamp<int>(value, std::numeric_limits<int16_t>::min(),
                                      std::numeric_limits<int16_t>::max());
  return static_cast<uint16_t>(static_cast<int16_t>(clamped));
}

uint16_t KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  struct Flag {
    bool Held;
    uint16_t Value;
  };
  const Flag flags[] = {
      {buttons.testFlag(Qt::LeftButton), MK_LBUTTON},
      {buttons.testFlag(Qt::RightButton), MK_RBUTTON},
      {modifiers.testFlag(Qt::ShiftModifier), MK_SHIFT},
      {modifiers.testFlag(Qt::ControlModifier), MK_CONTROL},
      {buttons.testFlag(Qt::MiddleButton), MK_MBUTTON},
      {buttons.testFlag(Qt::XButton1), MK_XBUTTON1},
      {buttons.testFlag(Qt::XButton2), MK_XBUTTON2},
  };
  uint16_t state = 0;
  for (const Flag& flag : flags) {
    if (flag.Held) {
      state = static_cast<uint16_t>(state | flag.Value);
    }
  }
  return state;
}

}  // namespace

bool WheelMessageFor(int verticalDelta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                     int screenX, int screenY, WheelParameters* parameters) {
  if (verticalDelta == 0) {
    return false;
  }
  parameters->WParam = MakeLong(KeyState(buttons, modifiers), PackSigned16(verticalDelta));
  parameters->LParam =
      static_cast<intptr_t>(MakeLong(PackSigned16(screenX), PackSigned16(screenY)));
  return true;
}

int VerticalTurn(QPoint angleDelta, Qt::KeyboardModifiers modifiers, bool altTransposes) {
  if (altTransposes && modifiers.testFlag(Qt::AltModifier)) {
    return angleDelta.x();
  }
  return angleDelta.y();
}
