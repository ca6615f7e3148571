// The system's in-memory dialog template, built from one of the program's dialog templates.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/resource_types.h"

// The words of a DLGTEMPLATE with its items, ready for DialogBoxIndirectParam. Static
// pictures name their bitmap resource by number, for the dialog manager to load.
std::vector<uint16_t> BuildDialogTemplate(const DialogTemplate& dialog);
