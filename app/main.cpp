// The process entry: no arguments are looked at.
#include "app/startup.h"

int main() {
  return TessarineMain(PlatformProgramInstance(), SW_SHOWNORMAL);
}
