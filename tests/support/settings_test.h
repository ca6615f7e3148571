// The fixture of the settings tests: whole runs through the scripted backend with the
// executable at <temp>/bin/tessarine, so the file is <temp>/bin/tessa.ini.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/settings.h"
#include "app/startup.h"
#include "platform/scripted/scripted_platform.h"
#include "resources/resource_ids.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_environment.h"
#include "view/page_renderer.h"
#include "view/view_state.h"

struct Loaded {
  unsigned BppMode, TileWidth, TileHeight, AutoAdjustColumns, Columns, DesiredColumns, Rows;
  bool operator==(const Loaded&) const = default;
};

inline void PrintTo(const Loaded& v, std::ostream* out) {
  *out << "{bpp " << v.BppMode << ", tile " << v.TileWidth << "x" << v.TileHeight << ", auto "
       << v.AutoAdjustColumns << ", columns " << v.Columns << "/" << v.DesiredColumns << ", rows "
       << v.Rows << "}";
}

constexpr Loaded kDefaults = {4, 640, 480, 255, 1, 1, 1};

inline Loaded CurrentView() {
  return {ViewState.BppMode,    ViewState.TileWidth,
          ViewState.TileHeight, ViewState.AutoAdjustColumns,
          ViewState.Columns,    ViewState.DesiredColumns,
          ViewState.Rows};
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
  WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The file's lines without the blank ones: what a reader of the file sees.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

// Every key=value line of the file, by key.
inline std::map<std::string, std::string> Values(const std::string& text) {
  std::map<std::string, std::string> values;
  for (const std::string& line : Lines(text)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) {
      values[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return values;
}

// The nine keys in the order they are written.
inline std::vector<std::string> NineKeys(const std::string& tilePath,
                                         const std::string& palettePath,
                                         const std::string& bitmapPath, const Loaded& v) {
  return {"[GeneralSection]",
          "TilePath=" + tilePath,
          "PalettePath=" + palettePath,
          "BitmapPath=" + bitmapPath,
          "[VisualsSection]",
          "DefaultBPPMode=" + std::to_string(v.BppMode),
          "DefaultTileWidth=" + std::to_string(v.TileWidth),
          "DefaultTileHeight=" + std::to_string(v.TileHeight),
          "AutoAdjustColumns=" + std::to_string(v.AutoAdjustColumns),
          "DefaultNumberOfColumns=" + std::to_string(v.Columns),
          "DefaultNumberOfRows=" + std::to_string(v.Rows)};
}

inline void Key(uint32_t code) {
  scripted::QueueMessage(WM_KEYDOWN, code, 0);
}

inline void Command(uint16_t id) {
  scripted::QueueMessage(WM_COMMAND, id, 0);
}

// A file chosen through one of the three dialog records during the run.
inline void ChooseThrough(FileDialog* dialog, const std::string& path) {
  scripted::QueueAction([dialog, path] {
    scripted::QueueFileChoice(path);
    PlatformGetOpenFileName(dialog);
  });
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted::Reset();
    ViewState = kInitialViewState;
    std::filesystem::create_directory(folder_.File("bin"));
    scripted::SetModulePath(folder_.File("bin/tessarine"));
    // Where the settings go when the program's folder cannot keep them.
    SetTestVariable("XDG_CONFIG_HOME", folder_.File("config").c_str());
  }
  std::string UserSettingsPath() const { return folder_.File("config/tessarine/tessarine.ini"); }
  std::string SettingsPath() const { return folder_.File("bin/tessa.ini"); }
  void WriteSettingsFile(const std::string& text) const { WriteText(SettingsPath(), text); }
  std::string SettingsText() const { return ReadText(SettingsPath()); }
  static int Run() { return TessarineMain(PlatformProgramInstance(), SW_SHOWNORMAL); }
  // The next start of the program: a fresh platform reading the same file.
  void StartAgain() {
    scripted::Reset();
    ViewState = kInitialViewState;
    scripted::SetModulePath(folder_.File("bin/tessarine"));
    ASSERT_TRUE(StartUp(PlatformProgramInstance(), SW_SHOWNORMAL));
  }

  TempFolder folder_;
};
