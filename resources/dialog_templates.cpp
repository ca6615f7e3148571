// The "AboutDlg" and "SettingsDlg" templates. Positions and sizes in dialog units of
// "MS Shell Dlg" at 8 points.
#include "resources/dialog_templates.h"

#include <iterator>

#include "platform/window_messages.h"
#include "resources/resource_ids.h"

namespace {

using Kind = DialogControlKind;

constexpr DialogControlTemplate kAboutControls[] = {
    {IDOK, Kind::DefaultPushButton, "&OK", 0, 176, 80, 40, 14, true, false},
    {kNoControlId, Kind::StaticPicture, nullptr, kAboutBitmapResourceId, 6, 4, 157, 75, false,
     false},
    {kAboutNameTextId, Kind::StaticText, kProgramNameAndVersion, 0, 80, 4, 105, 25, false, true},
    {kAboutNoticeTextId, Kind::StaticText, "(c) 2026 the Tessarine developers", 0, 80, 14, 140, 8,
     false, false},
    {kAboutTermsFirstTextId, Kind::StaticText, "Free software: share it", 0, 80, 34, 79, 8, false,
     false},
    {kAboutTermsSecondTextId, Kind::StaticText, "and change it freely.", 0, 80, 44, 75, 8, false,
     false},
    {kAboutContactTextId, Kind::StaticText, "dev@tessarine.invalid", 0, 6, 75, 80, 8, false, false},
    {kAboutWebTextId, Kind::StaticText, "https://tessarine.invalid/", 0, 6, 85, 135, 8, false,
     false},
};

constexpr DialogControlTemplate kSettingsControls[] = {
    {IDOK, Kind::DefaultPushButton, "&OK", 0, 18, 96, 40, 14, true, false},
    {IDCANCEL, Kind::PushButton, "&Cancel", 0, 62, 96, 40, 14, true, false},
    {kSettingsVisualGroupId, Kind::GroupBox, "Visual Options", 0, 6, 14, 136, 72, false, false},
    {kSettingsAutoColumnsCheckId, Kind::CheckBox, "&Auto adjust columns", 0, 12, 25, 81, 10, true,
     false},
    {kNoControlId, Kind::StaticText, "Window Width", 0, 12, 37, 55, 11, false, false},
    {kNoControlId, Kind::StaticText, "Window Height", 0, 12, 49, 65, 8, false, false},
    {kNoControlId, Kind::StaticText, "Default Tile Width", 0, 12, 61, 63, 8, false, false},
    {kNoControlId, Kind::StaticText, "Default Tile Height", 0, 12, 73, 75, 8, false, false},
    {kSettingsGeneralGroupId, Kind::GroupBox, "General Options", 0, 149, 14, 136, 72, false, false},
};

}  // namespace

const DialogTemplate AboutDialogTemplate = {
    kAboutDialogName, "About Tessarine",        true, 6, 21, 220, 98, "MS Shell Dlg", 8,
    kAboutControls,   std::size(kAboutControls)};

const DialogTemplate SettingsDialogTemplate = {kSettingsDialogName,
                                               "Settings",
                                               false,
                                               0,
                                               0,
                                               284,
                                               116,
                                               "MS Shell Dlg",
                                               8,
                                               kSettingsControls,
                                               std::size(kSettingsControls)};
