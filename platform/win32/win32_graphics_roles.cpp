// The graphics library's set-up roles. Allegro runs without drivers of its own, as on Linux:
// its `screen` is a memory bitmap, and presenting copies it into the window through GDI.
#include <allegro.h>

#include "platform/platform.h"
#include "platform/win32/win32_present.h"
#include "platform/win32/win32_screen_picture.h"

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
  if (screen == nullptr) {
    return;
  }
  CopyBitmapToPicture(screen, &PresentedPicture());
  ShowPresentedPicture(GraphicsWindow);
}

void PlatformPollInput() {}
