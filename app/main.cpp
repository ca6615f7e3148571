// The process entry. Without arguments the program starts as it always has; a file named on
// the command line is opened once the window is up, and --help and --version answer without
// opening a window at all.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/start_options.h"
#include "app/startup.h"
#include "resources/dialog_templates.h"

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(argc, argv);
  switch (line.Request) {
    case StartRequest::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case StartRequest::Version:
      std::printf("%s\n", kProgramNameAndVersion);
      return 0;
    case StartRequest::BadUsage:
      std::fprintf(stderr, "tessarine: %s\n%s", line.Problem.c_str(), UsageText().c_str());
      return 2;
    case StartRequest::Window:
      break;
  }
  static StartOptions start;
  std::string problem;
  if (const int status = PrepareStartOptions(line, &start, &problem); status != 0) {
    std::fprintf(stderr, "tessarine: %s\n", problem.c_str());
    return status;
  }
  return TessarineMain(PlatformProgramInstance(), SW_SHOWNORMAL, line.File, &start);
}
