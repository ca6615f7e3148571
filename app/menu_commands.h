// The menu command table: one handler per command id.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Carries out the command; ids outside the table do nothing.
void RunMenuCommand(WindowHandle window, uint16_t commandId);
