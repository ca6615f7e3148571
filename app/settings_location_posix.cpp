#include "app/settings_location.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Writable to root, but no place for a settings file: one written there would be left behind
// when the package that owns the folder's program is removed.
bool IsSystemProgramFolder(const std::string& folder) {
  const char* const kSystemFolders[] = {"/bin",
                                        "/sbin",
                                        "/usr/bin",
                                        "/usr/sbin",
                                        "/usr/games",
                                        "/usr/local/bin",
                                        "/usr/local/sbin",
                                        "/usr/local/games",
                                        TESSARINE_INSTALL_BINDIR};
  for (const char* system : kSystemFolders) {
    if (folder == system) {
      return true;
    }
  }
  return false;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool Exists(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return home;
  }
  const passwd* user = getpwuid(getuid());
  if (user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/') {
    return user->pw_dir;
  }
  return std::string();
}

}  // namespace

std::string UserSettingsFile() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (configHome != nullptr && configHome[0] == '/') {
    base = configHome;
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) {
      return std::string();
    }
    base = home + (home.back() == '/' ? "" : "/") + ".config";
  }
  return base + (base.back() == '/' ? "" : "/") + "tessarine/tessarine.ini";
}

std::string ChooseSettingsFile(const std::string& modulePath) {
  const std::string beside = SettingsFilePath(modulePath);
  if (beside.empty() || Exists(beside)) {
    return beside;
  }
  const std::string folder = FolderOf(beside);
  if (!IsSystemProgramFolder(folder) && access(folder.c_str(), W_OK) == 0) {
    return beside;
  }
  return UserSettingsFile();
}

bool CreateFoldersFor(const std::string& path) {
  const std::string folder = FolderOf(path);
  if (folder == "/" || folder == "." || Exists(folder)) {
    return true;
  }
  if (!CreateFoldersFor(folder)) {
    return false;
  }
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}
