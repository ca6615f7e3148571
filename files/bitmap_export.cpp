#include "files/bitmap_export.h"

#include "files/byte_sink.h"
#include "files/output_file.h"
#include "files/page_bitmap.h"

bool WritePageBitmapFile(const char* path) {
  OutputFile file;
  if (!OpenOutputFile(path, &file)) {
    return false;
  }
  ByteSink sink;
  StartByteSink(&sink, DrainToOutputFile, &file);
  WritePageBitmap(&sink);
  return CloseOutputFile(&file);
}
