#pragma once

#include "platform/resource_types.h"

// The program's name and version as the About dialog shows them.
inline constexpr char kProgramNameAndVersion[] = "Tessarine v1.0";

extern const DialogTemplate AboutDialogTemplate;
extern const DialogTemplate SettingsDialogTemplate;

// Control ids of the About dialog's texts.
inline constexpr int kAboutNameTextId = 104;
inline constexpr int kAboutContactTextId = 105;
inline constexpr int kAboutWebTextId = 106;
inline constexpr int kAboutNoticeTextId = 107;
inline constexpr int kAboutTermsFirstTextId = 108;
inline constexpr int kAboutTermsSecondTextId = 109;

// Control ids of the Settings dialog.
inline constexpr int kSettingsVisualGroupId = 303;
inline constexpr int kSettingsGeneralGroupId = 304;
inline constexpr int kSettingsAutoColumnsCheckId = 305;
