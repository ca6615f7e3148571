// The settings file beside the executable: view parameters and the three last-used folders.
#pragma once

#include <cstddef>
#include <string>

// The executable's path with its last four characters replaced by ".ini". A path of one to
// three characters has ".ini" appended instead; an empty path gives an empty name, which
// means no settings file.
std::string SettingsFilePath(const std::string& modulePath);
// Reads the nine keys into the ViewState and the three initial-folder texts. Missing
// files, sections and keys give the defaults.
void ReadSettings();
// Writes the nine keys from the three dialog records and the ViewState. Failures to write
// are not noticed.
void WriteSettings();

// What ReadSettings does with the file's contents, once it has them.
void ReadSettingsText(const char* text, size_t length);
