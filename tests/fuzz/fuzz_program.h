// The program as a fuzz target sees it: the whole start-up once, on the scripted backend, in
// a folder of the process's own (under $TMPDIR, else /dev/shm, else /tmp), and fresh
// scripted records for every input so that a long run keeps no growing history.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/platform.h"

// Once, from LLVMFuzzerInitialize: start-up as the program does it, then a palette in which
// no entry is black, so that a pixel drawn through the palette never passes for background.
void StartFuzzedProgram(const char* targetPath);

// Every input begins and ends with these: new scripted records, and at the end a check that
// the input left no file descriptor open.
void BeginFuzzInput();
void EndFuzzInput();

// A file in the process's own folder.
std::string FuzzFile(const char* name);
void WriteFuzzFile(const std::string& path, const uint8_t* bytes, size_t count);
// The folder holds nothing but the named files (a temporary file left behind would show).
void RequireOnlyFiles(std::initializer_list<const char*> names);

void FillPaletteWithoutBlack();

// A finding: says which invariant broke, then aborts so that libFuzzer keeps the input.
[[noreturn]] void BrokenInvariant(const char* what);
inline void Require(bool holds, const char* what) {
  if (!holds) {
    BrokenInvariant(what);
  }
}

// The recorded message boxes: none, or exactly one error box of the main window.
void RequireNoMessage(const char* what);
void RequireOneError(const char* text, const char* what);
// Redraws since the input began: titles set and presentations.
void RequireRedraws(int count, const char* what);
