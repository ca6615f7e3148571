// What a test needs of the system it runs on: its environment variables, its limits on file
// names and its text's line ends.
#pragma once

#include <cstddef>
#include <string>

// Sets the variable to the value, or removes it when the value is null.
void SetTestVariable(const char* name, const char* value);

// The longest file name the system takes in the folder: 255 on Linux; on Windows, what keeps
// the whole path within MAX_PATH.
size_t LongestFileNameIn(const std::string& folder);

// How a line of text written through the C library's text streams ends: "\n" on Linux,
// "\r\n" on Windows.
const char* TextLineEnd();

// A pipe of the C library's descriptors, read end first, carrying bytes unchanged. False when
// none can be made.
bool OpenPipe(int ends[2]);
