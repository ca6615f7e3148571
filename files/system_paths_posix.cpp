#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "files/system_paths.h"

bool PathExists(const char* path) {
  struct stat status {};
  return stat(path, &status) == 0;
}

bool FolderIsWritable(const char* folder) {
  return access(folder, W_OK) == 0;
}

bool MakeFolder(const char* folder) {
  return mkdir(folder, 0700) == 0 || errno == EEXIST;
}

std::string AbsolutePath(const char* path) {
  std::string name = path;
  if (name.empty() || name[0] == '/') {
    return name;
  }
  char* folder = getcwd(nullptr, 0);
  if (folder == nullptr) {
    return std::string();
  }
  const std::string working = folder;
  std::free(folder);
  return working + (working == "/" ? "" : "/") + name;
}

size_t FileNameStart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}
