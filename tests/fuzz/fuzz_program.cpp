#include "tests/fuzz/fuzz_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/startup.h"
#include "palette/palette.h"
#include "platform/scripted/scripted_platform.h"

namespace {

std::string Folder;
int FirstFreeDescriptor = -1;

const char* TemporaryRoot() {
  const char* root = std::getenv("TMPDIR");
  if (root != nullptr && root[0] != '\0' && access(root, W_OK) == 0) {
    return root;
  }
  return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

void MakeFolder(const char* targetPath) {
  const char* slash = std::strrchr(targetPath, '/');
  const std::string target = slash == nullptr ? targetPath : slash + 1;
  std::string pattern = std::string(TemporaryRoot()) + "/tessarine-" + target + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    BrokenInvariant("cannot make the fuzz folder");
  }
  Folder = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  });
}

// The number the next open would get: any descriptor an input leaves open raises it.
int LowestFreeDescriptor() {
  const int descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (descriptor >= 0) {
    close(descriptor);
  }
  return descriptor;
}

void ResetScriptedRecords() {
  scripted::Reset();
  scripted::SetModulePath(FuzzFile("tessarine.exe"));
}

}  // namespace

void StartFuzzedProgram(const char* targetPath) {
  MakeFolder(targetPath);
  ResetScriptedRecords();
  if (!StartUp(PlatformProgramInstance(), SW_SHOWNORMAL)) {
    BrokenInvariant("start-up on the scripted backend failed");
  }
  FillPaletteWithoutBlack();
}

void BeginFuzzInput() {
  ResetScriptedRecords();
  FirstFreeDescriptor = LowestFreeDescriptor();
}

void EndFuzzInput() {
  Require(LowestFreeDescriptor() == FirstFreeDescriptor, "an input left a file open");
}

std::string FuzzFile(const char* name) {
  return Folder + "/" + name;
}

void WriteFuzzFile(const std::string& path, const uint8_t* bytes, size_t count) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Require(file != nullptr, "cannot write an input file");
  Require(count == 0 || std::fwrite(bytes, 1, count, file) == count, "input file short");
  Require(std::fclose(file) == 0, "input file not closed");
}

void RequireOnlyFiles(std::initializer_list<const char*> names) {
  DIR* folder = opendir(Folder.c_str());
  Require(folder != nullptr, "cannot list the fuzz folder");
  while (const dirent* entry = readdir(folder)) {
    bool known = std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0;
    for (const char* name : names) {
      known = known || std::strcmp(entry->d_name, name) == 0;
    }
    if (!known) {
      std::fprintf(stderr, "unexpected file: %s\n", entry->d_name);
      closedir(folder);
      BrokenInvariant("a command left a file behind");
    }
  }
  closedir(folder);
}

void FillPaletteWithoutBlack() {
  for (int i = 0; i < kPaletteEntries; ++i) {
    Palette[i] = PaletteEntry{static_cast<uint8_t>(1 + i % 63), static_cast<uint8_t>(i >> 2),
                              static_cast<uint8_t>((i * 7) & 63), 0};
  }
}

void BrokenInvariant(const char* what) {
  std::fprintf(stderr, "\n==== broken invariant: %s\n", what);
  std::abort();
}

void RequireNoMessage(const char* what) {
  if (!scripted::MessageBoxes().empty()) {
    std::fprintf(stderr, "message: %s\n", scripted::MessageBoxes().front().Text.c_str());
    BrokenInvariant(what);
  }
}

void RequireOneError(const char* text, const char* what) {
  const auto& boxes = scripted::MessageBoxes();
  if (boxes.size() != 1 || boxes[0].Text != text) {
    std::fprintf(stderr, "expected the one message: %s\n", text);
    for (const auto& box : boxes) {
      std::fprintf(stderr, "message: %s\n", box.Text.c_str());
    }
    BrokenInvariant(what);
  }
  Require(boxes[0].Caption == "Error" && boxes[0].Flags == (MB_ICONINFORMATION | MB_OK) &&
              boxes[0].Owner == MainWindow,
          "an error box that is not the program's error box");
}

void RequireRedraws(int count, const char* what) {
  Require(
      scripted::Titles().size() == static_cast<size_t>(count) && scripted::PresentCount() == count,
      what);
}
