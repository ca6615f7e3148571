#include "view/page_renderer.h"
std::string FormatTitleLine() {
  return kProductName;
}
void RenderPage(WindowHandle) {}
void PresentPage() {}
