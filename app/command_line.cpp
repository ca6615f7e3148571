#include "app/command_line.h"

#include <cstring>

namespace {

bool IsOption(const char* argument) {
  return argument[0] == '-' && argument[1] != '\0';
}

CommandLine Bad(std::string problem) {
  return CommandLine{StartRequest::BadUsage, nullptr, std::move(problem)};
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line{StartRequest::Window, nullptr, std::string()};
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (options && std::strcmp(argument, "--") == 0) {
      options = false;
    } else if (options &&
               (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)) {
      line.Request = StartRequest::Help;
    } else if (options && std::strcmp(argument, "--version") == 0) {
      if (line.Request != StartRequest::Help) {
        line.Request = StartRequest::Version;
      }
    } else if (options && IsOption(argument)) {
      return Bad(std::string("unknown option '") + argument + "'");
    } else if (line.File != nullptr) {
      return Bad("only one file can be opened");
    } else {
      line.File = argument;
    }
  }
  return line;
}

std::string UsageText() {
  return "Usage: tessarine [FILE]\n"
         "       tessarine --help | --version\n"
         "\n"
         "Shows the raw bytes of FILE, or of a file chosen with File > Open, as tiled\n"
         "graphics in a window.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "      --version  show the name and version and exit\n"
         "  --             end of the options: a FILE whose name starts with '-' follows\n";
}
