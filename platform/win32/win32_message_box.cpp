// MessageBox: modal over its owner, with the flags the program gives.
#include "platform/win32/win32_backend.h"

void PlatformMessageBox(WindowHandle owner, const char* text, const char* caption, uint32_t flags) {
  MessageBoxW(LiveHandle(owner), WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), flags);
}
