// The process entry on Windows. As on Linux: without arguments the program starts as it always
// has, a file named on the command line opens once the window is up, and --help and --version
// answer without a window. The arguments come from the wide command line, so any name reaches
// the program whole; a windowed program has no console of its own, so its answers are shown
// where the platform finds whoever started it.
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/start_options.h"
#include "app/startup.h"
#include "platform/process_entry.h"
#include "resources/dialog_templates.h"

int main() {
  std::vector<std::string> arguments = PlatformCommandLineArguments();
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  if (argv.empty()) {
    static char name[] = "tessarine";
    argv.push_back(name);
  }
  argv.push_back(nullptr);
  const CommandLine line = ParseCommandLine(static_cast<int>(argv.size() - 1), argv.data());
  switch (line.Request) {
    case StartRequest::Help:
      PlatformShowProgramText(UsageText(), ProgramTextKind::Information);
      return 0;
    case StartRequest::Version:
      PlatformShowProgramText(std::string(kProgramNameAndVersion) + "\n",
                              ProgramTextKind::Information);
      return 0;
    case StartRequest::BadUsage:
      PlatformShowProgramText("tessarine: " + line.Problem + "\n" + UsageText(),
                              ProgramTextKind::Problem);
      return 2;
    case StartRequest::Window:
      break;
  }
  static StartOptions start;
  std::string problem;
  if (const int status = PrepareStartOptions(line, &start, &problem); status != 0) {
    PlatformShowProgramText("tessarine: " + problem + "\n", ProgramTextKind::Problem);
    return status;
  }
  return TessarineMain(PlatformProgramInstance(), SW_SHOWNORMAL, line.File, &start);
}
