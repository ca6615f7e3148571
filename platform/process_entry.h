// What a program's entry needs from a system whose windowed programs have neither a command
// line in the program's own encoding nor a console of their own. Only the Win32 backend
// provides these; the Linux entry takes main's arguments and writes to its streams.
#pragma once

#include <string>
#include <vector>

// The process's arguments in UTF-8, the program's name first.
std::vector<std::string> PlatformCommandLineArguments();

enum class ProgramTextKind { Information, Problem };

// Shows a text the program answers its command line with where whoever started it sees it: the
// standard output (a problem: the standard error) when it leads anywhere, else the console of
// the program that started it, else a message box.
void PlatformShowProgramText(const std::string& text, ProgramTextKind kind);
