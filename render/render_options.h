// What tessarine-render is asked to do by its arguments:
//   tessarine-render [OPTIONS] FILE -o OUT
// The view options follow the window's limits; everything is checked here that can be
// checked before any file is read.
#pragma once

#include <cstdint>
#include <string>

enum class ImageFormat : uint8_t { Bmp, Png };

// How far the sheet reaches.
enum class RangeEnd : uint8_t {
  OnePage,  // what the window shows at the offset
  Pages,    // Pages pages, one below another
  ToByte,   // the rows of tiles up to ToByte, which is not shown
  ToEnd,    // the same up to the end of the file
};

struct RenderOptions {
  bool Help;
  bool Version;
  bool Quiet;
  const char* File;
  const char* Output;  // "-" for standard output
  ImageFormat Format;  // from --format, else from Output's extension
  bool HasBpp;
  uint8_t BppMode;
  bool HasTile;
  uint16_t TileWidth;
  uint16_t TileHeight;
  bool HasColumns;
  uint32_t Columns;
  uint64_t Offset;
  const char* Palette;   // null: the window's start-up palette
  const char* Settings;  // null: no settings file
  RangeEnd Range;
  uint64_t Pages;
  uint64_t ToByte;
};

// False, with a one-line `problem`, for arguments that are bad usage. With --help or
// --version nothing else is required.
bool ParseRenderOptions(int argc, const char* const* argv, RenderOptions* options,
                        std::string* problem);

// A whole number, decimal or with 0x hexadecimal, that fits in 64 bits; nothing else (no
// sign, no spaces). False otherwise.
bool ParseByteOffset(const char* text, uint64_t* value);

// An argument or a path as an error line shows it: in single quotes, every control character
// written as \xNN, so that the message stays one line whatever the name holds.
std::string QuotedForMessage(const char* text);

// The usage text, ending with a line break.
std::string RenderUsageText();
