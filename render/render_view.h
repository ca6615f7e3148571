// The view and the range a render shows, from the options, a settings file's values and the
// file's length, by the window's own rules: the start-up view, the settings as the window
// loads them, the columns fitted to 640 pixels as every redraw fits them, and a page of as
// many tile rows as fit in 480.
#pragma once

#include <cstdint>
#include <string>

#include "files/settings_text.h"
#include "files/tile_sheet.h"
#include "render/render_options.h"

// Fills everything of the sheet but its source. False, with a one-line problem, for a view
// or range that cannot be rendered: a settings file's value outside the window's limits,
// --columns past what fits, an empty range, a range past the largest 64-bit position.
// Leaves the ViewState as the view's redraw would (its ViewOffset aside, which is 32-bit).
bool ResolveRenderSheet(const RenderOptions& options, const SettingsRecord* settings,
                        uint64_t fileBytes, TileSheet* sheet, std::string* problem);
