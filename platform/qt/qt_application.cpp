// The one QApplication of the process, made lazily by the first call that needs Qt.
#include <QApplication>

#include "platform/qt/qt_backend.h"

namespace {

// Qt keeps references to these for the life of the application.
int ArgumentCount = 1;
char ProgramName[] = "tessarine";
char* Arguments[] = {ProgramName, nullptr};

}  // namespace

void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) {
    return;
  }
  // Kept for the life of the process: windows may outlive any scope that could own it.
  auto* application = new QApplication(ArgumentCount, Arguments);
  // The program's own loop decides when the run ends, not the last window closing.
  application->setQuitOnLastWindowClosed(false);
}
