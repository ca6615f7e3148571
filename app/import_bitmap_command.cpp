#include "app/import_bitmap_command.h"

#include "app/error_message.h"
#include "app/file_dialogs.h"
#include "files/bitmap_file_check.h"

void CheckImportBitmap(WindowHandle window) {
  if (!PlatformGetOpenFileName(&BitmapFileDialog)) {
    return;
  }
  if (const char* problem = BitmapFileProblem(BitmapFileDialog.FileName)) {
    ShowErrorMessage(window, problem);
  }
}
