#include "view/page_renderer.h"

#include <allegro.h>

#include <cstdio>

#include "view/pixel_formats.h"
#include "view/tile_decoders.h"
#include "view/view_state.h"
#include "view/work_bitmap.h"

namespace {

void DrawTiles() {
  // A mode only a settings file can hold has no pixel format: such a page stays black.
  if (FindPixelFormat(ViewState.BppMode) == nullptr) {
    return;
  }
  // The colours are formed once for the page, not once for every tile.
  PrepareTileColours();
  const uint64_t tileBytes = BytesPerTile();
  for (uint64_t i = 0; i < ViewState.Rows; ++i) {
    for (uint64_t j = 0; j < ViewState.Columns; ++j) {
      DrawTile(TileStart(tileBytes, i, j), WorkBitmap,
               static_cast<uint16_t>(j * ViewState.TileWidth),
               static_cast<uint16_t>(i * ViewState.TileHeight));
    }
  }
}

}  // namespace

std::string FormatTitleLine() {
  const char* format =
      ViewState.AutoAdjustColumns != 0
          ? "%s - Offset: 0x%08x \\ t. width = %d \\ t. height = %d \\ bpp = %d \\ col num = %d "
            "\\ Auto col = on"
          : "%s - Offset: 0x%08x \\ t. width = %d \\ t. height = %d \\ bpp = %d \\ col num = %d "
            "\\ Auto col = off";
  const unsigned offset = ViewState.ViewOffset;
  const int width = ViewState.TileWidth;
  const int height = ViewState.TileHeight;
  const int bpp = ViewState.BppMode;
  const int columns = ViewState.Columns;
  // Measured first, so the whole line is kept however many digits the numbers have.
  const int length =
      std::snprintf(nullptr, 0, format, kProductName, offset, width, height, bpp, columns);
  if (length <= 0) {
    return std::string();
  }
  std::string line(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(line.data(), line.size(), format, kProductName, offset, width, height, bpp,
                columns);
  line.resize(static_cast<size_t>(length));
  return line;
}

void RenderPage(WindowHandle window) {
  if (WorkBitmap != nullptr) {
    clear_bitmap(WorkBitmap);
  }
  RecomputeGrid();
  const std::string title = FormatTitleLine();
  PlatformSetWindowTitle(window, title.c_str());
  if (WorkBitmap != nullptr) {
    DrawTiles();
  }
}

void PresentPage() {
  if (screen == nullptr || WorkBitmap == nullptr) {
    return;
  }
  PlatformShowPointer(nullptr);
  acquire_bitmap(screen);
  stretch_blit(WorkBitmap, screen, 0, 0, kViewWidth, kViewHeight, 0, 0, kViewWidth, kViewHeight);
  release_bitmap(screen);
  PlatformPresentScreen();
  PlatformShowPointer(screen);
}
