// Showing the presented picture in a window at once, without waiting for its next paint.
#pragma once

#include "platform/platform.h"

void ShowPresentedPicture(WindowHandle window);
