// Menu 102: the main window's menu bar.
#include "resources/main_menu.h"

#include <iterator>

#include "resources/resource_ids.h"

namespace {

constexpr MenuItemTemplate kFileItems[] = {
    {"&Open", kCommandOpen, false},
    {"&Save", kCommandSave, true},
    {"Save &As", kCommandSaveAs, true},
    {"Load &Palette", kCommandLoadPalette, true},
    {nullptr, 0, false},
    {"&Import Bitmap", kCommandImportBitmap, true},
    {"&Export Bitmap", kCommandExportBitmap, true},
    {nullptr, 0, false},
    {"Settings", kCommandSettings, false},
    {nullptr, 0, false},
    {"E&xit", kCommandExit, false},
};

constexpr MenuItemTemplate kHelpItems[] = {
    {"&About", kCommandAbout, false},
};

constexpr MenuPopupTemplate kPopups[] = {
    {"&File", kFileItems, std::size(kFileItems)},
    {"&Help", kHelpItems, std::size(kHelpItems)},
};

}  // namespace

const MenuTemplate MainMenuResource = {kMenuResourceId, kPopups, std::size(kPopups)};
