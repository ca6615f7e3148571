// A fixture for the File menu's commands: the whole of start-up on the scripted backend
// (main window with its menu, the library, the WorkBitmap, the file dialogs), with a folder
// of the test's own for the files it reads and writes. Header only: the test executable links
// tess_app and the scripted backend.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "data/data_buffer.h"
#include "platform/scripted/scripted_platform.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_bytes.h"
#include "view/view_state.h"

class FileCommandsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted::Reset();
    scripted::SetModulePath(folder_.File("tessarine"));
    ASSERT_TRUE(StartUp(PlatformProgramInstance(), SW_SHOWNORMAL));
  }

  // What start-up made, released as the window's destruction releases it (unless a test
  // already closed the window), so that tests run one after another in a process leak none.
  void TearDown() override {
    ReleaseDataBuffer();
    ReleaseDrawingBuffers();
  }

  std::string File(const std::string& name) const { return folder_.File(name); }

  // Every name in the test's folder, sorted: what a command left there.
  std::vector<std::string> FolderNames() const { return NamesIn(folder_.Path()); }

  // Texts of the message boxes shown so far, each checked to be an error box of the window.
  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& box : scripted::MessageBoxes()) {
      EXPECT_EQ(box.Caption, "Error");
      EXPECT_EQ(box.Flags, MB_ICONINFORMATION | MB_OK);
      EXPECT_EQ(box.Owner, MainWindow);
      texts.push_back(box.Text);
    }
    return texts;
  }

  // Bytes that differ from one position to the next, every value appearing.
  static std::vector<uint8_t> Pattern(size_t count, uint32_t seed = 1) {
    std::vector<uint8_t> bytes(count);
    uint32_t state = seed;
    for (auto& byte : bytes) {
      state = state * 1664525u + 1013904223u;
      byte = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
  }

  TempFolder folder_;
};
