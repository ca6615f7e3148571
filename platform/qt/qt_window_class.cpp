// Registered window classes: the procedure, menu and icon each new window takes.
#include <strings.h>

#include <deque>
#include <string>

#include "platform/qt/qt_backend.h"

namespace {

struct RegisteredClass {
  std::string Name;  // owns the text the record points at
  WindowClass Record;
};

// A deque, so records keep their addresses as classes are added.
std::deque<RegisteredClass> Classes;

}  // namespace

const WindowClass* FindWindowClass(const char* className) {
  if (className == nullptr) {
    return nullptr;
  }
  // Class names match without regard to case, as the program's resource names do.
  for (const RegisteredClass& registered : Classes) {
    if (strcasecmp(registered.Name.c_str(), className) == 0) {
      return &registered.Record;
    }
  }
  return nullptr;
}

bool PlatformRegisterWindowClass(const WindowClass& windowClass) {
  if (windowClass.ClassName == nullptr || windowClass.ClassName[0] == '\0' ||
      windowClass.Procedure == nullptr || FindWindowClass(windowClass.ClassName) != nullptr) {
    return false;
  }
  EnsureApplication();
  RegisteredClass& registered = Classes.emplace_back();
  registered.Name = windowClass.ClassName;
  registered.Record = windowClass;
  registered.Record.ClassName = registered.Name.c_str();
  return true;
}
