// libFuzzer target for Import Bitmap: any bytes as the chosen file, through the command
// itself, so the file code that opens and reads it is fuzzed too. The command shows exactly
// the message the header tests give for those bytes and that length (or none), redraws
// nothing and leaves the file as it was. The verdict is always one of the four messages or
// none, depends only on the first 54 bytes and the length, and the records decoded from
// those bytes encode back to them.
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/startup.h"
#include "tests/fuzz/fuzz_program.h"
#include "files/bitmap_header_check.h"
#include "files/bitmap_headers.h"
#include "app/import_bitmap_command.h"
#include "files/byte_sink.h"
#include "app/file_dialogs.h"
#include "platform/scripted/scripted_platform.h"

namespace {

constexpr char kBitmapName[] = "chosen.bmp";

const char* const kMessages[] = {"Not a BMP file", "BMP header error: Size Mismatch",
                                 "BMP header error: Invalid Bitmap info header",
                                 "BMP header error: Unsupported Compression"};

bool IsKnownVerdict(const char* problem) {
  if (problem == nullptr) {
    return true;
  }
  for (const char* message : kMessages) {
    if (std::strcmp(problem, message) == 0) {
      return true;
    }
  }
  return false;
}

void Append(void* target, const uint8_t* bytes, size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(target);
  out->insert(out->end(), bytes, bytes + count);
}

void CheckRecordsEncodeBack(const uint8_t* headers) {
  std::vector<uint8_t> out;
  static ByteSink sink;
  StartByteSink(&sink, Append, &out);
  PutFileHeader(&sink, DecodeFileHeader(headers));
  PutInfoHeader(&sink, DecodeInfoHeader(headers + kFileHeaderBytes));
  FlushByteSink(&sink);
  Require(out.size() == kBitmapHeadersBytes && std::memcmp(out.data(), headers, out.size()) == 0,
          "the header records do not encode back to their bytes");
}

// The header tests on their own: a known verdict, from the first 54 bytes and the length.
const char* CheckHeaderTests(const uint8_t* data, size_t size) {
  const char* problem = BitmapHeaderProblem(data, size, size);
  Require(IsKnownVerdict(problem), "a verdict that is none of the four messages");
  uint8_t headers[kBitmapHeadersBytes] = {};
  std::memcpy(headers, data, size < sizeof(headers) ? size : sizeof(headers));
  Require(BitmapHeaderProblem(headers, sizeof(headers), size) == problem,
          "the verdict depends on more than the first 54 bytes and the length");
  CheckRecordsEncodeBack(headers);
  return problem;
}

void CheckCommand(const std::string& path, size_t size, const char* problem) {
  scripted::QueueFileChoice(path);
  CheckImportBitmap(MainWindow);
  Require(scripted::FileDialogs().size() == 1 && !scripted::FileDialogs()[0].Save &&
              scripted::FileDialogs()[0].Dialog == &BitmapFileDialog,
          "Import Bitmap did not ask with the bitmap's open dialog");
  if (problem == nullptr) {
    RequireNoMessage("a file that passes every test gave a message");
  } else {
    RequireOneError(problem, "Import Bitmap did not show the header tests' verdict");
  }
  RequireRedraws(0, "Import Bitmap redrew");
  struct stat status {};
  Require(stat(path.c_str(), &status) == 0 && static_cast<size_t>(status.st_size) == size,
          "Import Bitmap changed the chosen file");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
  StartFuzzedProgram((*argv)[0]);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BeginFuzzInput();
  const char* problem = CheckHeaderTests(data, size);
  const std::string path = FuzzFile(kBitmapName);
  WriteFuzzFile(path, data, size);
  CheckCommand(path, size, problem);
  RequireOnlyFiles({kBitmapName});
  EndFuzzInput();
  return 0;
}
