// Ids of the program's resources and menu commands.
#pragma once

#include <cstdint>

inline constexpr int kIconResourceId = 101;
inline constexpr int kMenuResourceId = 102;
inline constexpr int kAboutBitmapResourceId = 103;

inline constexpr char kAboutDialogName[] = "AboutDlg";
inline constexpr char kSettingsDialogName[] = "SettingsDlg";

inline constexpr uint16_t kCommandOpen = 40001;
inline constexpr uint16_t kCommandSave = 40002;
inline constexpr uint16_t kCommandSaveAs = 40003;
inline constexpr uint16_t kCommandLoadPalette = 40004;
inline constexpr uint16_t kCommandImportBitmap = 40005;
inline constexpr uint16_t kCommandExportBitmap = 40006;
inline constexpr uint16_t kCommandSettings = 40007;
inline constexpr uint16_t kCommandExit = 40008;
inline constexpr uint16_t kCommandAbout = 40009;
