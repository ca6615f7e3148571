// Qt wheel turns as the packed parameters of a Windows wheel message.
#pragma once

#include <QPoint>
#include <Qt>

#include <cstdint>

struct WheelParameters {
  uintptr_t WParam;  // key state in the low 16 bits, signed delta in the high 16
  intptr_t LParam;   // cursor's screen x in the low 16 bits, y in the high 16, both signed
};

// False for a turn with no vertical part: it sends no message.
bool WheelMessageFor(int verticalDelta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                     int screenX, int screenY, WheelParameters* parameters);

// The wheel's vertical turn in a Qt wheel event. Where Qt reports a turn made with Alt held on
// the other axis (altTransposes: X11), it is read back from there, so Alt+wheel is a turn of
// the wheel like any other and a sideways turn stays none.
int VerticalTurn(QPoint angleDelta, Qt::KeyboardModifiers modifiers, bool altTransposes);
