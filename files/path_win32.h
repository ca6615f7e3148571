// File names at the Windows boundary: UTF-8 inside the program, UTF-16 for the system's wide
// calls. Only the files seam's Windows sources use this.
#pragma once

#include <string>

// The absolute wide path the system's calls take for a UTF-8 name. False for a name that is
// not UTF-8, that Windows gives to a device (NUL, CON, COM1, ... in any case and with any
// extension, or a path in the \\.\ or \\?\ namespaces), or whose full path has MAX_PATH (260)
// characters or more: such a name is never opened, so it cannot reach a device or fail
// half-way on a system without long paths.
bool SystemPath(const char* path, std::wstring* wide);

// A wide name back in UTF-8; empty when it cannot be converted.
std::string Utf8Path(const std::wstring& wide);
