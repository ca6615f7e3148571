// The graphics library's set-up roles. Allegro runs without drivers of its own: its `screen`
// is a memory bitmap that the window shows, and its timer and mouse are never needed.
#include <allegro.h>

#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_screen_view.h"

namespace {

WindowHandle GraphicsWindow = nullptr;

}  // namespace

void PlatformUseWindowForGraphics(WindowHandle window) {
  GraphicsWindow = window;
}

int PlatformSetGraphicsMode(int width, int height) {
  if (width <= 0 || height <= 0) {
    return -1;
  }
  if (screen != nullptr && (screen->w != width || screen->h != height)) {
    destroy_bitmap(screen);
    screen = nullptr;
  }
  if (screen == nullptr) {
    screen = create_bitmap(width, height);  // at the colour depth set before
  }
  if (screen == nullptr) {
    return -1;
  }
  clear_bitmap(screen);
  return 0;
}

int PlatformSetDisplaySwitchMode(int) {
  return 0;  // a window keeps running in the background anyway
}

int PlatformInstallTimer() {
  return 0;
}

int PlatformInstallMouse() {
  return 0;
}

// The window shows the system's pointer; the library has none to draw.
void PlatformShowPointer(BITMAP*) {}

void PlatformPresentScreen() {
  QtMainWindow* widget = LiveWindow(GraphicsWindow);
  if (widget == nullptr || screen == nullptr) {
    return;
  }
  widget->View()->Present(screen);
}

void PlatformPollInput() {}
