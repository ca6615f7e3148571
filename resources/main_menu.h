#pragma once

#include "platform/resource_types.h"

extern const MenuTemplate MainMenuResource;
