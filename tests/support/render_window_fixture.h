// The window and tessarine-render side by side: a data file opened by File > Open, a page of
// a view shown, the window's export of it, a palette the window loads, and the real program
// run on the same file with the same view. Header only: the test executable links tess_app,
// the scripted backend and the program it runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/data_file_commands.h"
#include "app/export_bitmap_command.h"
#include "app/load_palette_command.h"
#include "app/startup.h"
#include "palette/palette.h"
#include "platform/scripted/scripted_platform.h"
#include "resources/resource_ids.h"
#include "tests/support/file_commands_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"
#include "view/page_renderer.h"
#include "view/view_state.h"

struct ViewCase {
  const char* Name;
  uint8_t Mode;
  uint16_t TileWidth;
  uint16_t TileHeight;
  uint8_t Columns;  // 0: fitted
  uint32_t Offset;
  uint32_t DataBytes;
  uint8_t Zoom = 1;
};

inline void PrintTo(const ViewCase& c, std::ostream* out) {
  *out << c.Name;
}

class RenderWindowFixture : public FileCommandsFixture {
 protected:
  using Bytes = std::vector<uint8_t>;

  // The file opened as File > Open opens it, and the view drawn as after a key press.
  void ShowView(const ViewCase& c, const Bytes& data) {
    WriteFileBytes(File("data.bin"), data);
    scripted::QueueFileChoice(File("data.bin"));
    OpenDataFile(MainWindow);
    ASSERT_TRUE(Messages().empty());
    ShowPageAt(c, c.Offset);
  }

  static void ShowPageAt(const ViewCase& c, uint32_t offset) {
    ViewState.BppMode = c.Mode;
    ViewState.TileWidth = c.TileWidth;
    ViewState.TileHeight = c.TileHeight;
    ViewState.AutoAdjustColumns = c.Columns == 0 ? 1 : 0;
    ViewState.DesiredColumns = c.Columns;
    ViewState.Zoom = c.Zoom;
    ViewState.ViewOffset = offset;
    RenderPage(MainWindow);
  }

  Bytes WindowExport() {
    scripted::QueueFileChoice(File("window.bmp"));
    ExportBitmap(MainWindow);
    EXPECT_TRUE(Messages().empty());
    return ReadFileBytes(File("window.bmp"));
  }

  // A palette file of the window's palette as it stands: each 6-bit entry times 4.
  void WritePaletteFile(const std::string& name) {
    Bytes act;
    for (const PaletteEntry& entry : Palette) {
      act.insert(act.end(),
                 {static_cast<uint8_t>(entry.Red * 4), static_cast<uint8_t>(entry.Green * 4),
                  static_cast<uint8_t>(entry.Blue * 4)});
    }
    WriteFileBytes(File(name), act);
  }

  void LoadPaletteInTheWindow(const std::string& name) {
    scripted::QueueFileChoice(File(name));
    LoadPaletteFile(MainWindow);
    ASSERT_TRUE(Messages().empty());
  }

  // The options that give the program the case's view.
  static std::vector<std::string> ViewArguments(const ViewCase& c) {
    std::vector<std::string> arguments{
        "--bpp",    std::to_string(c.Mode),
        "--tile",   std::to_string(c.TileWidth) + "x" + std::to_string(c.TileHeight),
        "--offset", std::to_string(c.Offset)};
    if (c.Columns != 0) {
      arguments.insert(arguments.end(), {"--columns", std::to_string(c.Columns)});
    }
    if (c.Zoom != 1) {
      arguments.insert(arguments.end(), {"--zoom", std::to_string(c.Zoom)});
    }
    return arguments;
  }

  // The program's output file after a run on data.bin that must succeed.
  Bytes Render(std::vector<std::string> arguments, const std::string& out) {
    arguments.insert(arguments.end(), {File("data.bin"), "-o", File(out)});
    const ProgramRun run = RunProgram(TESSARINE_RENDER_PROGRAM, arguments, folder_.Path());
    EXPECT_EQ(run.Status, 0) << run.Errors;
    EXPECT_EQ(run.Errors, "");
    return ReadFileBytes(File(out));
  }
};

// The window program's whole run on the folder's data.bin: `show` sets a view and draws it,
// the page is exported to window.bmp, and the program exits, writing its settings file
// beside it. Then tessarine-render on the same data with that settings file, to render.bmp.
inline void RunWindowThenRender(const TempFolder& folder, const std::function<void()>& show,
                                ProgramRun* render) {
  scripted::Reset();
  scripted::SetModulePath(folder.File("tessarine"));
  scripted::QueueAction(show);
  scripted::QueueFileChoice(folder.File("window.bmp"));
  scripted::QueueMessage(WM_COMMAND, kCommandExportBitmap, 0);
  ASSERT_EQ(
      TessarineMain(PlatformProgramInstance(), SW_SHOWNORMAL, folder.File("data.bin").c_str()), 0);
  ReleaseDataBuffer();
  ASSERT_TRUE(FileExists(folder.File("tessa.ini")));
  *render = RunProgram(TESSARINE_RENDER_PROGRAM,
                       {"--settings", folder.File("tessa.ini"), folder.File("data.bin"), "-o",
                        folder.File("render.bmp")},
                       folder.Path());
}
