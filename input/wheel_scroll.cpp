// Mouse-wheel scrolling over the view: by row, by tile with Ctrl alone, by byte with Shift
// alone. Unlike the forward keys, the wheel stops at the last full page.
#include "input/wheel_scroll.h"

#include "data/data_buffer.h"
#include "input/offset_steps.h"
#include "view/page_renderer.h"
#include "view/view_state.h"

namespace {

enum class WheelStep { Row, Tile, Byte };

// The client area, plus the one-pixel column right of it and row below it.
bool IsOverView(WindowHandle window, int16_t x, int16_t y) {
  const ClientRect client = PlatformGetClientRect(window);
  const ScreenPoint a = PlatformClientToScreen(window, ScreenPoint{client.Left, client.Top});
  const ScreenPoint b =
      PlatformClientToScreen(window, ScreenPoint{client.Right + 1, client.Bottom + 1});
  return a.X <= x && x < b.X && a.Y <= y && y < b.Y;
}

// Only the exact flag values choose; Ctrl with Shift or with a button held is a row step.
WheelStep StepForKeyState(uint16_t keyState) {
  if (keyState == MK_CONTROL) {
    return WheelStep::Tile;
  }
  if (keyState == MK_SHIFT) {
    return WheelStep::Byte;
  }
  return WheelStep::Row;
}

uint32_t StepBytes(WheelStep kind) {
  switch (kind) {
    case WheelStep::Tile:
      return BytesPerTile();
    case WheelStep::Byte:
      return 1;
    case WheelStep::Row:
      break;
  }
  return BytesPerRow();
}

void TowardStart(WheelStep kind) {
  ViewState.ViewOffset = OffsetBack(ViewState.ViewOffset, StepBytes(kind));
}

// The sums are formed in 64 bits, so an offset the keys moved near the 32-bit limit compares
// truly and is brought back to the last full page instead of wrapping round.
void TowardEnd(WheelStep kind) {
  uint32_t& offset = ViewState.ViewOffset;
  const uint64_t size = DataBuffer.Count;
  const uint64_t page = BytesPerPage();
  if (kind == WheelStep::Byte) {
    if (offset + page + 1 <= size) {
      ++offset;
    }
    return;
  }
  const uint32_t step = StepBytes(kind);
  if (offset + uint64_t{step} + page < size) {
    offset += step;
  } else if (size >= page) {
    offset = static_cast<uint32_t>(size - page);
  }
}

}  // namespace

void HandleMouseWheel(WindowHandle window, uint16_t keyState, int16_t delta, int16_t x, int16_t y) {
  if (!IsOverView(window, x, y) || delta == 0) {
    return;
  }
  const WheelStep kind = StepForKeyState(keyState);
  if (delta > 0) {
    TowardStart(kind);
  } else {
    TowardEnd(kind);
  }
  RenderPage(window);
  PresentPage();
}
