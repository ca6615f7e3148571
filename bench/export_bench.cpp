// Export Bitmap of a full 640 x 480 page (8 x 8 tiles, 80 columns by 60 rows) at 8 and 24 bits
// per pixel: the dialog's name, the headers, the colour table and every pixel line, written
// through the program's own output file (which syncs it to the disk before it replaces).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/startup.h"
#include "bench/bench_data.h"
#include "bench/bench_folder.h"
#include "app/export_bitmap_command.h"
#include "data/data_buffer.h"
#include "platform/scripted/scripted_platform.h"
#include "view/page_renderer.h"
#include "view/view_state.h"

namespace {

BenchFolder* Folder = nullptr;

void Export(benchmark::State& state) {
  ViewState = kInitialViewState;
  ViewState.BppMode = static_cast<uint8_t>(state.range(0));
  ViewState.TileWidth = 8;
  ViewState.TileHeight = 8;
  // The export writes the page as the last redraw fitted it.
  RenderPage(MainWindow);
  const std::string path = Folder->File("page.bmp");
  for (auto _ : state) {
    scripted::QueueFileChoice(path);
    ExportBitmap(MainWindow);
  }
  std::error_code error;
  const uintmax_t bytes = std::filesystem::file_size(path, error);
  if (error || !scripted::MessageBoxes().empty()) {
    state.SkipWithError("the bitmap was not written");
    return;
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

BENCHMARK(Export)->ArgName("bpp")->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BenchFolder folder;
  Folder = &folder;
  scripted::Reset();
  scripted::SetModulePath(folder.File("tessarine"));
  if (folder.Path.empty() || !StartUp(PlatformProgramInstance(), SW_SHOWNORMAL) ||
      !LoadRandomBenchData()) {
    std::fprintf(stderr, "cannot set up the export\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ReleaseDataBuffer();
  return 0;
}
