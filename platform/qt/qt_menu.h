// The menu bar built from a menu template.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/resource_types.h"

class QAction;
class QMenuBar;

// Fills the bar with the template's popups and items; a chosen item calls onCommand with its
// id. Returns the items by id, for enabling them later.
std::map<uint16_t, QAction*> BuildMenuBar(QMenuBar* bar, const MenuTemplate& menu,
                                          const std::function<void(uint16_t)>& onCommand);
