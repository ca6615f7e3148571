// Qt key presses as the virtual-key codes a Windows keyboard would deliver: the code of the
// physical key, not of the character it types.
#pragma once

#include <Qt>

#include <cstdint>

// The virtual-key code for a key press, or 0 when the press is not a key-down message of the
// window: Alt combinations stay with the menus, and keys without a code are dropped.
// Under xcb and wayland (hasKeycodes) nativeScanCode is the X keycode of the key and
// nativeVirtualKey its keysym; elsewhere both are ignored.
uint32_t VirtualKeyForPress(int qtKey, Qt::KeyboardModifiers modifiers, uint32_t nativeScanCode,
                            uint32_t nativeVirtualKey, bool hasKeycodes);
