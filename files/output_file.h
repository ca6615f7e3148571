// Writing a file so that a failed save never destroys or half-writes what was there before.
// A regular file (or a name not yet taken) is written as a temporary file beside it, flushed
// to the disk and then renamed over it; a symlink is followed to the file it names. A device
// or a FIFO cannot be replaced that way and is written where it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct OutputFile {
  int Descriptor = -1;
  bool InPlace = false;           // a device or FIFO, written directly
  bool Failed = false;            // a write failed: the file will not replace the target
  std::string TargetPath;         // the file finally written, symlinks resolved
  std::string TemporaryPath;      // beside the target; empty when written in place
  uint64_t Written = 0;           // bytes written so far
  uint64_t WritebackStarted = 0;  // bytes handed to the disk early, before the final flush
};

// Prepares to write the path. False when it cannot be written; nothing has changed then.
bool OpenOutputFile(const char* path, OutputFile* file);
// Prepares to write to a descriptor already open, such as standard output, in place as a
// device is written: nothing is replaced, so a failed write may leave part of the bytes
// there. The descriptor is duplicated, and stays open after CloseOutputFile. False when it
// cannot be duplicated.
bool OpenOutputDescriptor(int descriptor, OutputFile* file);
// Writes every byte, going on after short writes; a failure marks the file failed.
void WriteOutputFile(OutputFile* file, const uint8_t* bytes, size_t count);
// Flushes and closes the file; a temporary file then takes the target's place. False when
// any step failed: the target then still holds what it held before (a device or FIFO may
// have taken some of the bytes).
bool CloseOutputFile(OutputFile* file);

// A ByteSink drain (files/byte_sink.h) whose target is an OutputFile.
void DrainToOutputFile(void* target, const uint8_t* bytes, size_t count);
