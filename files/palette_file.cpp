#include "files/palette_file.h"

#include <cstdio>

#include "files/input_file.h"
#include "palette/palette.h"

void DecodePaletteFile(const uint8_t* bytes) {
  for (int i = 0; i < kPaletteEntries; ++i) {
    Palette[i].Red = static_cast<uint8_t>(bytes[3 * i] >> 2);
    Palette[i].Green = static_cast<uint8_t>(bytes[3 * i + 1] >> 2);
    Palette[i].Blue = static_cast<uint8_t>(bytes[3 * i + 2] >> 2);
  }
}

PaletteFileRead ReadPaletteFile(const char* path) {
  uint64_t length = 0;
  std::FILE* file = OpenInputFile(path, &length);
  if (file == nullptr) {
    return PaletteFileRead::CannotOpen;
  }
  if (length != kPaletteFileBytes) {
    std::fclose(file);
    return PaletteFileRead::NotAPalette;
  }
  // Read whole before any entry changes: a file that shrank since its length was taken
  // leaves the palette as it was rather than half replaced.
  uint8_t bytes[kPaletteFileBytes];
  if (ReadInputBytes(file, bytes, sizeof(bytes)) == sizeof(bytes)) {
    DecodePaletteFile(bytes);
  }
  std::fclose(file);
  return PaletteFileRead::Read;
}
