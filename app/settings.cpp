#include "app/settings.h"
std::string SettingsFilePath(const std::string& modulePath) {
  return modulePath;
}
void ReadSettings() {}
void WriteSettings() {}
