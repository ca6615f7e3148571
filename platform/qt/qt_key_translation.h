// Qt key presses as the virtual-key codes a Windows keyboard would deliver: the code of the
// physical key, not of the character it types.
#pragma once

#include <Qt>

#include <cstdint>

// The virtual-key code for a key press, or 0 when the press is not a key-down message of the
// window: Alt combinations stay with the menus, and keys without a code are dropped.
// nativeScanCode is the X keycode under xcb and wayland (hasKeycodes), otherwise ignored.
uint32_t VirtualKeyForPress(int qtKey, Qt::KeyboardModifiers modifiers, uint32_t nativeScanCode,
                            bool hasKeycodes);
