#include "input/wheel_scroll.h"
void HandleMouseWheel(WindowHandle, uint16_t, int16_t, int16_t, int16_t) {}
