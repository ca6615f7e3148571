// Windows keeps no program in a folder of the system's that the program could write: an
// installed copy's folder under Program Files is closed to the user, a portable one is open.
#include "app/settings_location.h"
#include "files/system_paths.h"

namespace {

bool IsAbsolute(const std::string& path) {
  return (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
         path.compare(0, 2, "\\\\") == 0;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The folder or one inside it, without regard to case.
bool IsWithin(const std::string& folder, std::string root) {
  while (!root.empty() && (root.back() == '\\' || root.back() == '/')) {
    root.pop_back();
  }
  if (root.empty() || folder.size() < root.size() ||
      (folder.size() > root.size() && folder[root.size()] != '\\' && folder[root.size()] != '/')) {
    return false;
  }
  for (size_t i = 0; i < root.size(); ++i) {
    if (Lower(folder[i]) != Lower(root[i])) {
      return false;
    }
  }
  return true;
}

// An installed copy: a folder the installer made under the system's program folders. Only an
// administrator may write there (under Wine, anyone), and a file left there would outlive
// the uninstaller's list of what it installed.
bool IsInstalledCopyFolder(const std::string& folder) {
  for (const char* variable : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
    const std::string root = EnvironmentValue(variable);
    if (IsAbsolute(root) && IsWithin(folder, root)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string UserSettingsFile() {
  const std::string appData = EnvironmentValue("APPDATA");
  if (!IsAbsolute(appData)) {
    return std::string();
  }
  const char last = appData.back();
  return appData + (last == '\\' || last == '/' ? "" : "\\") + "Tessarine\\tessarine.ini";
}

std::string ChooseSettingsFile(const std::string& modulePath) {
  const std::string beside = SettingsFilePath(modulePath);
  if (beside.empty() || PathExists(beside.c_str())) {
    return beside;
  }
  const std::string folder = FolderOf(beside);
  if (!IsInstalledCopyFolder(folder) && FolderIsWritable(folder.c_str())) {
    return beside;
  }
  return UserSettingsFile();
}

bool CreateFoldersFor(const std::string& path) {
  const std::string folder = FolderOf(path);
  if (folder == path || folder == "." || PathExists(folder.c_str())) {
    return true;
  }
  return CreateFoldersFor(folder) && MakeFolder(folder.c_str());
}
