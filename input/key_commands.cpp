#include "input/key_commands.h"
void HandleKeyDown(WindowHandle, uintptr_t) {}
