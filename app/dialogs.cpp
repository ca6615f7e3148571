#include "app/dialogs.h"
intptr_t AboutDialogProc(DialogHandle, uint32_t, uintptr_t, intptr_t) {
  return 0;
}
intptr_t SettingsDialogProc(DialogHandle, uint32_t, uintptr_t, intptr_t) {
  return 0;
}
void RunAboutDialog(WindowHandle) {}
void RunSettingsDialog(WindowHandle) {}
