// Where the settings file lives. A copy of the program keeps it beside itself, as it always
// has, when that file is already there or the copy's folder can be written (a build folder, a
// copy unpacked somewhere of the user's). An installed program, whose folder is the system's,
// keeps it in the user's own configuration folder instead, so that its settings are not lost
// at every exit.
#pragma once

#include <string>

// The executable's path with its last four characters replaced by ".ini". A path of one to
// three characters has ".ini" appended instead; an empty path gives an empty name, which
// means no settings file.
std::string SettingsFilePath(const std::string& modulePath);

// The user's own settings file. On Linux $XDG_CONFIG_HOME/tessarine/tessarine.ini, or
// ~/.config/tessarine/tessarine.ini when the variable is unset or not an absolute path; on
// Windows %APPDATA%\Tessarine\tessarine.ini. Empty when no such folder is known.
std::string UserSettingsFile();

// The settings file of the executable at modulePath: SettingsFilePath(modulePath) when that
// file exists, or when its folder is writable and (on Linux) is not one of the system's
// program folders; UserSettingsFile() otherwise. Empty (no settings file) for an empty module
// path.
std::string ChooseSettingsFile(const std::string& modulePath);

// Creates the folders the path lies in that do not exist yet, readable by the user alone.
// False when one cannot be made.
bool CreateFoldersFor(const std::string& path);
