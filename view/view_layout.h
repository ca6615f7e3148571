// The layout the window shows in place of its BppMode's format, chosen at start-up with
// --layout. Keys 1 to 6 leave it for the six formats; it is never saved.
#pragma once

#include "view/pixel_layout.h"

extern bool ViewLayoutActive;
extern PixelLayout ViewLayout;

// The active layout, or null when the BppMode's format is shown.
inline const PixelLayout* ActiveViewLayout() {
  return ViewLayoutActive ? &ViewLayout : nullptr;
}
