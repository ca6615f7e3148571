// RegisterClass for the program's window classes. The system's class points at the backend's
// procedure, which hands every message on to the program's procedure recorded here.
#include <deque>

#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_window_class.h"

namespace {

struct RegisteredClass {
  std::wstring Name;
  WindowClass Record;
};

// A deque, so records keep their addresses as classes are added.
std::deque<RegisteredClass> Classes;

}  // namespace

InstanceHandle PlatformProgramInstance() {
  return reinterpret_cast<InstanceHandle>(GetModuleHandleW(nullptr));
}

const WindowClass* FindWindowClass(const char* className) {
  const std::wstring name = WideFromUtf8(className);
  for (const RegisteredClass& registered : Classes) {
    // Class names match without regard to case, as the system's do.
    if (CompareStringOrdinal(registered.Name.c_str(), -1, name.c_str(), -1, TRUE) == CSTR_EQUAL) {
      return &registered.Record;
    }
  }
  return nullptr;
}

bool PlatformRegisterWindowClass(const WindowClass& windowClass) {
  if (windowClass.ClassName == nullptr || windowClass.ClassName[0] == '\0' ||
      windowClass.Procedure == nullptr) {
    return false;
  }
  const std::wstring name = WideFromUtf8(windowClass.ClassName);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW systemClass{};
  systemClass.style = windowClass.RedrawOnResize ? CS_HREDRAW | CS_VREDRAW : 0;
  systemClass.lpfnWndProc = MainWindowEntry;
  systemClass.hInstance = instance;
  systemClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(windowClass.IconId));
  systemClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  systemClass.hbrBackground = static_cast<HBRUSH>(
      windowClass.BlackBackground ? GetStockObject(BLACK_BRUSH)
                                  : reinterpret_cast<HGDIOBJ>(COLOR_WINDOW + 1));
  // The menu is built from the program's menu data when a window of the class is created.
  systemClass.lpszMenuName = nullptr;
  systemClass.lpszClassName = name.c_str();
  if (RegisterClassW(&systemClass) == 0) {
    return false;
  }
  RegisteredClass& registered = Classes.emplace_back();
  registered.Name = name;
  registered.Record = windowClass;
  registered.Record.ClassName = nullptr;  // the name lives on in Name
  return true;
}
