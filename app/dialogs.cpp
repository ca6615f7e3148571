// The About and Settings dialogs: neither reads or changes anything of the program.
#include "app/dialogs.h"

#include "app/startup.h"
#include "resources/resource_ids.h"

namespace {

// The first parameter is compared whole: the button's id with notification code 0.
bool IsButtonCommand(uint32_t message, uintptr_t wParam, uint16_t id) {
  return message == WM_COMMAND && wParam == id;
}

}  // namespace

intptr_t AboutDialogProc(DialogHandle dialog, uint32_t message, uintptr_t wParam, intptr_t) {
  if (message == WM_INITDIALOG) {
    return 1;  // the dialog manager puts the focus on OK
  }
  // Esc and the caption's close button arrive as IDCANCEL; they close it as OK does.
  if (IsButtonCommand(message, wParam, IDOK) || IsButtonCommand(message, wParam, IDCANCEL)) {
    PlatformEndDialog(dialog, -1);
    return 1;
  }
  return 0;
}

// The check box is never set, and a click on it is left unhandled, so it stays clear.
intptr_t SettingsDialogProc(DialogHandle dialog, uint32_t message, uintptr_t wParam, intptr_t) {
  if (message == WM_INITDIALOG) {
    return 1;
  }
  if (IsButtonCommand(message, wParam, IDOK)) {
    PlatformEndDialog(dialog, -1);
    return 1;
  }
  if (IsButtonCommand(message, wParam, IDCANCEL)) {
    PlatformEndDialog(dialog, 0);
    return 1;
  }
  return 0;
}

// The value a dialog ends with is of no use to either command.
void RunAboutDialog(WindowHandle window) {
  PlatformDialogBox(ProgramInstance, kAboutDialogName, window, AboutDialogProc, 0);
}

void RunSettingsDialog(WindowHandle window) {
  PlatformDialogBox(ProgramInstance, kSettingsDialogName, window, SettingsDialogProc, 0);
}
