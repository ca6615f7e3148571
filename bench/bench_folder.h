// A temporary folder for a benchmark's files, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

struct BenchFolder {
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tessarine-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      Path = pattern;
    }
  }
  ~BenchFolder() {
    if (!Path.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(Path, ignored);
    }
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  std::string File(const std::string& name) const { return Path + "/" + name; }

  std::string Path;  // empty when no folder could be made
};
