// What a test needs of the system it runs on: its environment variables and its limits on
// file names.
#pragma once

#include <cstddef>
#include <string>

// Sets the variable to the value, or removes it when the value is null.
void SetTestVariable(const char* name, const char* value);

// The longest file name the system takes in the folder: 255 on Linux; on Windows, what keeps
// the whole path within MAX_PATH.
size_t LongestFileNameIn(const std::string& folder);
