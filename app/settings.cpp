// The settings file, read and written the way the Windows profile calls treat such a file:
// section and key names match without regard to case, spaces around '=' and the value do
// not count, and a written key replaces only itself.
#include "app/settings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

// The converter Debian's library is built with; only the char interface is used here.
#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include "app/file_dialogs.h"
#include "app/settings_location.h"
#include "files/input_file.h"
#include "files/output_file.h"
#include "platform/platform.h"
#include "view/view_state.h"

namespace {

constexpr char kGeneralSection[] = "GeneralSection";
constexpr char kVisualsSection[] = "VisualsSection";

constexpr char kTilePathKey[] = "TilePath";
constexpr char kPalettePathKey[] = "PalettePath";
constexpr char kBitmapPathKey[] = "BitmapPath";
constexpr char kBppModeKey[] = "DefaultBPPMode";
constexpr char kTileWidthKey[] = "DefaultTileWidth";
constexpr char kTileHeightKey[] = "DefaultTileHeight";
constexpr char kAutoAdjustKey[] = "AutoAdjustColumns";
constexpr char kColumnsKey[] = "DefaultNumberOfColumns";
constexpr char kRowsKey[] = "DefaultNumberOfRows";

// Built by ReadSettings, used again by WriteSettings.
std::string SettingsFile;

// --- The file's text ---------------------------------------------------------------------

// CSimpleIniA compares names without regard to case and trims spaces around keys and values.
void Configure(CSimpleIniA* ini) {
  ini->SetUnicode(false);
  ini->SetMultiKey(false);
  ini->SetMultiLine(false);
  ini->SetQuotes(false);
  ini->SetAllowKeyOnly(false);
  ini->SetSpaces(false);  // key=value, as the profile calls write it
}

// The whole file, up to its first NUL (nothing past one is read as settings). False when the
// path is not a regular file that can be read; a FIFO is refused, never waited on.
bool ReadWholeFile(const std::string& path, std::string* text) {
  uint64_t length = 0;
  std::FILE* file = OpenInputFile(path.c_str(), &length);
  if (file == nullptr) {
    return false;
  }
  std::unique_ptr<uint8_t[]> bytes(length < SIZE_MAX ? new (std::nothrow) uint8_t[length + 1]
                                                     : nullptr);
  if (bytes == nullptr) {
    std::fclose(file);
    return false;
  }
  const size_t got = ReadInputBytes(file, bytes.get(), static_cast<size_t>(length));
  std::fclose(file);
  const char* characters = reinterpret_cast<const char*>(bytes.get());
  text->assign(characters, strnlen(characters, got));
  return true;
}

bool IsIniSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether the library takes the line as a section heading or a key: it keeps a comment only
// when one of these follows it.
bool IsEntryLine(const std::string& text, size_t start, size_t end) {
  size_t first = start;
  while (first < end && IsIniSpace(text[first])) {
    ++first;
  }
  if (first == end || text[first] == ';' || text[first] == '#') {
    return false;
  }
  if (text[first] == '[') {
    return text.find(']', first) < end;
  }
  const size_t equals = text.find('=', first);
  return equals < end && equals > first;
}

// Where the text after the file's last section heading or key begins. The library would
// drop the comments there, so they are carried over as they stand.
size_t EndOfLastEntry(const std::string& text) {
  size_t kept = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t newline = text.find_first_of("\r\n", start);
    const size_t end = newline == std::string::npos ? text.size() : newline;
    const size_t next = newline == std::string::npos ? text.size() : newline + 1;
    if (IsEntryLine(text, start, end)) {
      kept = next;
    }
    start = next;
  }
  return kept;
}

// --- Reading -------------------------------------------------------------------------------

// As the profile calls read a number: an optional sign, then decimal digits up to the first
// other character; no digits gives 0. Kept modulo 2^32, so the low bits the caller keeps are
// those of the number written, negative ones included.
uint32_t ParseNumber(const char* text) {
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') {
    ++text;
  }
  uint32_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10u + static_cast<uint32_t>(*text - '0');
  }
  return negative ? 0u - value : value;
}

// A missing key, or one with nothing after '=', gives the default, as with the profile call.
uint32_t ReadNumber(const CSimpleIniA& ini, const char* key, int32_t fallback) {
  const char* text = ini.GetValue(kVisualsSection, key, nullptr);
  if (text == nullptr || *text == '\0') {
    return static_cast<uint32_t>(fallback);
  }
  return ParseNumber(text);
}

uint8_t Low8(uint32_t value) {
  return static_cast<uint8_t>(value & 0xFFu);
}

uint16_t Low16(uint32_t value) {
  return static_cast<uint16_t>(value & 0xFFFFu);
}

// Up to 259 characters, the rest of a longer value is not read.
void ReadFolder(const CSimpleIniA& ini, const char* key, char* folder) {
  const char* text = ini.GetValue(kGeneralSection, key, "");
  const size_t length = strnlen(text, kFolderTextCapacity - 1);
  std::memcpy(folder, text, length);
  folder[length] = '\0';
}

// Values that would divide by zero, overflow the 8-bit column count or index past the
// 256-entry palette start as the initial values instead; every other value loads as it is.
uint8_t UsableBppMode(uint8_t mode) {
  return mode == 0 || (mode >= 9 && mode <= 15) ? kInitialViewState.BppMode : mode;
}

uint16_t UsableTileWidth(uint16_t width) {
  return width <= 2 ? kInitialViewState.TileWidth : width;
}

uint16_t UsableTileHeight(uint16_t height) {
  return height == 0 ? kInitialViewState.TileHeight : height;
}

// --- Writing -------------------------------------------------------------------------------

// The folder part of the last path chosen through the dialog: its first FileOffset
// characters, which end with the separator. Empty when nothing was chosen in this run.
std::string ChosenFolder(const FileDialog& dialog) {
  if (dialog.FileName == nullptr || dialog.MaxFile <= 0) {
    return std::string();
  }
  const size_t length = strnlen(dialog.FileName, static_cast<size_t>(dialog.MaxFile));
  const size_t folder = std::min<size_t>({dialog.FileOffset, length, kFolderTextCapacity - 1});
  const std::string text(dialog.FileName, folder);
  // A line break cannot be stored in a key's value: written, it would end the line and set
  // whatever key followed it. Such a folder is not remembered.
  return text.find_first_of("\r\n") == std::string::npos ? text : std::string();
}

void WriteNumber(CSimpleIniA* ini, const char* key, unsigned value) {
  ini->SetValue(kVisualsSection, key, std::to_string(value).c_str());
}

void WriteKeys(CSimpleIniA* ini) {
  ini->SetValue(kGeneralSection, kTilePathKey, ChosenFolder(TileFileDialog).c_str());
  ini->SetValue(kGeneralSection, kPalettePathKey, ChosenFolder(PaletteFileDialog).c_str());
  ini->SetValue(kGeneralSection, kBitmapPathKey, ChosenFolder(BitmapFileDialog).c_str());
  WriteNumber(ini, kBppModeKey, ViewState.BppMode);
  WriteNumber(ini, kTileWidthKey, ViewState.TileWidth);
  WriteNumber(ini, kTileHeightKey, ViewState.TileHeight);
  WriteNumber(ini, kAutoAdjustKey, ViewState.AutoAdjustColumns);
  WriteNumber(ini, kColumnsKey, ViewState.Columns);
  WriteNumber(ini, kRowsKey, ViewState.Rows);
}

// The file's present text; empty when there is no file yet. False when something is there
// that cannot be read: like the profile calls, which open the file for reading and writing,
// the program then leaves it alone rather than replace what it cannot keep.
bool ReadExistingText(const std::string& path, std::string* text) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    text->clear();
    return true;
  }
  return ReadWholeFile(path, text);
}

// The library's text for everything up to the last entry, then the closing comments.
std::string MergedText(const std::string& existing) {
  const size_t kept = EndOfLastEntry(existing);
  CSimpleIniA ini;
  Configure(&ini);
  ini.LoadData(existing.data(), kept);
  WriteKeys(&ini);
  std::string text;
  ini.Save(text, true);
  const std::string closing = existing.substr(kept);
  if (kept > 0) {
    return text + closing;
  }
  // A file of comments alone keeps them in front of the new sections.
  if (!closing.empty() && closing.back() != '\n') {
    return closing + "\n" + text;
  }
  return closing + text;
}

// Written like a saved data file, so that a full disk or a file-size limit at exit leaves the
// old settings (and whatever else the file holds) whole instead of an empty file.
void WriteWholeFile(const std::string& path, const std::string& text) {
  OutputFile file;
  if (!OpenOutputFile(path.c_str(), &file)) {
    return;
  }
  WriteOutputFile(&file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  CloseOutputFile(&file);
}

}  // namespace

void ReadSettingsText(const char* text, size_t length) {
  CSimpleIniA ini;
  Configure(&ini);
  // Whatever the library could not take in reads as missing keys: their defaults apply.
  ini.LoadData(text, length);
  ReadFolder(ini, kTilePathKey, TileInitialFolder);
  ReadFolder(ini, kPalettePathKey, PaletteInitialFolder);
  ReadFolder(ini, kBitmapPathKey, BitmapInitialFolder);
  ViewState.BppMode = UsableBppMode(Low8(ReadNumber(ini, kBppModeKey, 4)));
  ViewState.TileWidth = UsableTileWidth(Low16(ReadNumber(ini, kTileWidthKey, 640)));
  ViewState.TileHeight = UsableTileHeight(Low16(ReadNumber(ini, kTileHeightKey, 480)));
  ViewState.AutoAdjustColumns = Low8(ReadNumber(ini, kAutoAdjustKey, -1));
  ViewState.Columns = Low8(ReadNumber(ini, kColumnsKey, 1));
  ViewState.DesiredColumns = ViewState.Columns;
  ViewState.Rows = Low16(ReadNumber(ini, kRowsKey, 1));
}

void ReadSettings() {
  SettingsFile = ChooseSettingsFile(PlatformModulePath());
  // A missing or unreadable file reads as an empty one.
  std::string text;
  if (!SettingsFile.empty()) {
    ReadWholeFile(SettingsFile, &text);
  }
  ReadSettingsText(text.data(), text.size());
}

void WriteSettings() {
  if (SettingsFile.empty()) {
    return;
  }
  std::string existing;
  if (!ReadExistingText(SettingsFile, &existing)) {
    return;
  }
  // The user's own file may be the first thing in its folder.
  if (!CreateFoldersFor(SettingsFile)) {
    return;
  }
  WriteWholeFile(SettingsFile, MergedText(existing));
}
