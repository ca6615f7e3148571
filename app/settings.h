// The settings file: view parameters and the three last-used folders, read at start-up and
// written at the end of the run. Where it lives: app/settings_location.h.
#pragma once

#include <cstddef>
#include <string>

#include "app/settings_location.h"

// Reads the nine keys into the ViewState and the three initial-folder texts. Missing
// files, sections and keys give the defaults.
void ReadSettings();
// Writes the nine keys from the three dialog records and the ViewState. Failures to write
// are not noticed.
void WriteSettings();

// What ReadSettings does with the file's contents, once it has them.
void ReadSettingsText(const char* text, size_t length);
