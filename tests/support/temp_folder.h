// A temporary folder of the test's own, removed with everything in it when it goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // The full path of a file in the folder.
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Names are UTF-8, as the program's own are, on every system.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
// Every name in the folder, sorted: what a test's actions left there.
std::vector<std::string> NamesIn(const std::string& folder);
// A file of zeros up to `offset`, sparse where the file system allows, then the bytes.
void WriteFileBytesAt(const std::string& path, uint64_t offset, const std::vector<uint8_t>& bytes);
