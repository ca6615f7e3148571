#include "app/settings_location.h"

std::string SettingsFilePath(const std::string& modulePath) {
  if (modulePath.empty()) {
    return std::string();
  }
  if (modulePath.size() < 4) {
    return modulePath + ".ini";
  }
  return modulePath.substr(0, modulePath.size() - 4) + ".ini";
}
