// Presenting Allegro's memory `screen`: copied into the window's picture, which GDI draws.
#include "platform/memory_screen/memory_screen.h"
#include "platform/win32/win32_present.h"
#include "platform/win32/win32_screen_picture.h"

void ShowScreenInWindow(WindowHandle window, BITMAP* screenBitmap) {
  CopyBitmapToPicture(screenBitmap, &PresentedPicture());
  ShowPresentedPicture(window);
}
