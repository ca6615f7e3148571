// The fixture of the Open, Save and Save As tests: the File menu's commands on the scripted
// backend, with a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/data_file_commands.h"
#include "data/data_buffer.h"
#include "platform/scripted/scripted_platform.h"
#include "resources/resource_ids.h"
#include "tests/support/file_commands_fixture.h"

constexpr uint16_t kFileCommands[] = {kCommandSave, kCommandSaveAs, kCommandLoadPalette,
                                      kCommandImportBitmap, kCommandExportBitmap};

class DataFileTest : public FileCommandsFixture {
 protected:
  void Open(const std::string& path) {
    scripted::QueueFileChoice(path);
    OpenDataFile(MainWindow);
  }
  void SaveAs(const std::string& path) {
    scripted::QueueFileChoice(path);
    SaveDataFileAs(MainWindow);
  }
  static void ExpectFileCommandsEnabled(bool enabled) {
    for (const uint16_t command : kFileCommands) {
      EXPECT_EQ(scripted::MenuItemEnabled(command), enabled) << command;
    }
  }
  static std::vector<uint8_t> Loaded() {
    if (DataBuffer.Block == nullptr) {
      return {};
    }
    return std::vector<uint8_t>(DataBuffer.Block, DataBuffer.Block + DataBuffer.Count);
  }
};
