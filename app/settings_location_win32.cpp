// Windows keeps no program in a folder of the system's that the program could write: an
// installed copy's folder under Program Files is closed to the user, a portable one is open.
#include "app/settings_location.h"
#include "files/system_paths.h"

namespace {

bool IsAbsolute(const std::string& path) {
  return (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
         path.compare(0, 2, "\\\\") == 0;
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
  if (beside.empty() || PathExists(beside.c_str()) || FolderIsWritable(FolderOf(beside).c_str())) {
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
