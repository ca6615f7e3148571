#include "files/bitmap_import_check.h"

#include <cstdint>
#include <cstdio>

#include "app/error_message.h"
#include "files/bitmap_header_check.h"
#include "files/bitmap_headers.h"
#include "files/file_dialogs.h"
#include "files/input_file.h"

void CheckImportBitmap(WindowHandle window) {
  if (!PlatformGetOpenFileName(&BitmapFileDialog)) {
    return;
  }
  uint64_t length = 0;
  std::FILE* file = OpenInputFile(BitmapFileDialog.FileName, &length);
  if (file == nullptr) {
    ShowErrorMessage(window, "Error opening file");
    return;
  }
  uint8_t headers[kBitmapHeadersBytes] = {};
  // The two records and nothing past them: no pixel data is read.
  const size_t count = ReadInputBytes(file, headers, sizeof(headers));
  std::fclose(file);
  const char* problem = BitmapHeaderProblem(headers, count, length);
  if (problem != nullptr) {
    ShowErrorMessage(window, problem);
  }
}
