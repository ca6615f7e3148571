// What other programs and Windows itself do to a file, for the tests of the Windows program:
// a hold on the file that shares nothing (or reading alone), and the read-only flag.
#pragma once

#include <string>

class HeldOpenFile {
 public:
  HeldOpenFile(const std::string& path, bool shareReading);
  ~HeldOpenFile();
  HeldOpenFile(const HeldOpenFile&) = delete;
  HeldOpenFile& operator=(const HeldOpenFile&) = delete;
  bool Held() const;

 private:
  void* handle_;
};

// Sets or clears the file's read-only flag; false when the system refuses.
bool MarkReadOnly(const std::string& path, bool readOnly);
