// What tests of the Qt backend may look at beyond the platform layer's own calls.
#pragma once

#include "platform/platform.h"

class QMainWindow;
class QWidget;

// True when PlatformGetMessage would answer without waiting for Qt.
bool QtHasQueuedMessage();
// The window's widget and its client-area view; null once the window is destroyed.
QMainWindow* QtWindowWidget(WindowHandle window);
QWidget* QtClientView(WindowHandle window);
