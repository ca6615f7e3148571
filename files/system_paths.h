// Names of files and folders as the system knows them: what is there, where the program is
// working, what may be written. UTF-8 names on every system; one source for each system.
#pragma once

#include <cstddef>
#include <string>

// True when something (a file, a folder, anything else) has the name.
bool PathExists(const char* path);

// True when the name is a folder in which the user may make a file.
bool FolderIsWritable(const char* folder);

// Makes the folder, readable by the user alone where the system has such a thing. True when
// it is made or was there already.
bool MakeFolder(const char* folder);

// The name with the working folder in front when it is not absolute; empty when the working
// folder is not known.
std::string AbsolutePath(const char* path);

// Where the name of the last component starts: after the last folder separator.
size_t FileNameStart(const std::string& path);

// The folder the path lies in ("." for a bare name).
std::string FolderOf(const std::string& path);

// An environment variable's value; empty when unset.
std::string EnvironmentValue(const char* name);
