#include "files/bitmap_export.h"

#include "app/error_message.h"
#include "files/byte_sink.h"
#include "files/file_dialogs.h"
#include "files/output_file.h"
#include "files/page_bitmap.h"

void ExportBitmap(WindowHandle window) {
  if (!PlatformGetSaveFileName(&BitmapFileDialog)) {
    return;
  }
  OutputFile file;
  if (!OpenOutputFile(BitmapFileDialog.FileName, &file)) {
    ShowErrorMessage(window, "Error saving file");
    return;
  }
  ByteSink sink;
  StartByteSink(&sink, DrainToOutputFile, &file);
  WritePageBitmap(&sink);
  if (!CloseOutputFile(&file)) {
    ShowErrorMessage(window, "Error saving file");
  }
}
