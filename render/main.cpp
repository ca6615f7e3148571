// The entry of tessarine-render: the window's view of a file, rendered to an image from a
// script, with no window and no display.
#include "render/render_command.h"

int main(int argc, char** argv) {
  return RunRenderCommand(argc, argv);
}
