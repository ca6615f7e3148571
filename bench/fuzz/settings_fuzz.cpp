// libFuzzer target for the settings file: any bytes are read at start-up, written back at
// exit, and read again. Reading never fails, and what was written reads back as the same
// view parameters.
//
// Built with clang by scripts/fuzz.sh (CMake option TESSARINE_FUZZ), which runs it for a
// fixed number of inputs; run the binary by hand for longer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/settings.h"
#include "files/file_dialogs.h"
#include "view/view_state.h"

namespace {

constexpr size_t kLargestInput = 64 * 1024;

std::string Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/tessarine-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
      std::abort();
    }
    return std::string(made);
  }();
  return folder;
}

bool SameSettings(const ViewStateRecord& a, const ViewStateRecord& b) {
  return a.TileWidth == b.TileWidth && a.TileHeight == b.TileHeight && a.BppMode == b.BppMode &&
         a.Columns == b.Columns && a.DesiredColumns == b.DesiredColumns &&
         a.AutoAdjustColumns == b.AutoAdjustColumns && a.Rows == b.Rows;
}

}  // namespace

// The one platform call the settings code makes: the executable is "<folder>/fuzzer.exe".
std::string PlatformModulePath() {
  return Folder() + "/fuzzer.exe";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLargestInput) {
    return 0;
  }
  const std::string path = SettingsFilePath(PlatformModulePath());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::abort();
  }
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  ViewState = kInitialViewState;
  ReadSettings();
  // Values the arithmetic cannot take never get in.
  if (ViewState.TileWidth < 3 || ViewState.TileHeight == 0 || ViewState.BppMode == 0 ||
      (ViewState.BppMode > 8 && ViewState.BppMode < 16)) {
    std::abort();
  }
  PrepareFileDialogs(nullptr);
  ClearFileDialogNames();
  WriteSettings();

  const ViewStateRecord written = ViewState;
  ViewState = kInitialViewState;
  ReadSettings();
  if (!SameSettings(written, ViewState) || TileInitialFolder[0] != '\0' ||
      PaletteInitialFolder[0] != '\0' || BitmapInitialFolder[0] != '\0') {
    std::abort();
  }
  return 0;
}
