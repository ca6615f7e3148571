// Key translation. The Qt key names the character the layout produced; where that is not
// the key's own code (Shift+1 gives '!', a French '1' key gives '&', a Cyrillic layout gives
// no Latin letters) the physical key decides, from the X keycode when there is one.
#include "platform/qt/qt_key_translation.h"

#include <cstring>

#include "platform/window_messages.h"

namespace {

struct KeyCode {
  int QtKey;
  uint32_t VirtualKey;
};

constexpr KeyCode kKeypadKeys[] = {
    {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT}, {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Slash, VK_DIVIDE}, {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL},
    {Qt::Key_Enter, VK_RETURN},
};

// Keys that type no character, the same under every layout.
constexpr KeyCode kFunctionKeys[] = {
    {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},     {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Space, VK_SPACE},   {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
};

// The main keyboard's '=' / '+' and '-' keys.
constexpr KeyCode kOemKeys[] = {
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
};

// Shifted digits of the US layout, for platforms that report no keycode.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// X keycodes (evdev codes + 8) of the main keyboard.
constexpr uint32_t kFirstDigitKeycode = 10;  // '1'; '0' is at 19
constexpr uint32_t kMinusKeycode = 20;
constexpr uint32_t kEqualKeycode = 21;
struct LetterRow {
  uint32_t FirstKeycode;
  const char* Letters;
};
constexpr LetterRow kLetterRows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};

// The keypad's keysyms, KP_Space to KP_Equal, whatever Num Lock makes of its keys.
constexpr uint32_t kFirstKeypadKeysym = 0xFF80;
constexpr uint32_t kLastKeypadKeysym = 0xFFBD;
// X keycodes of the keypad: '*', the block from '7' to '.', Enter and '/'.
constexpr uint32_t kKeypadMultiplyKeycode = 63;
constexpr uint32_t kFirstKeypadBlockKeycode = 79;
constexpr uint32_t kLastKeypadBlockKeycode = 91;
constexpr uint32_t kKeypadEnterKeycode = 104;
constexpr uint32_t kKeypadDivideKeycode = 106;

uint32_t Find(const KeyCode* table, size_t count, int qtKey) {
  for (size_t i = 0; i < count; ++i) {
    if (table[i].QtKey == qtKey) {
      return table[i].VirtualKey;
    }
  }
  return 0;
}

template <size_t N>
uint32_t Find(const KeyCode (&table)[N], int qtKey) {
  return Find(table, N, qtKey);
}

uint32_t KeypadKey(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    return VK_NUMPAD0 + static_cast<uint32_t>(qtKey - Qt::Key_0);
  }
  const uint32_t code = Find(kKeypadKeys, qtKey);
  // With Num Lock off the keypad moves the cursor, as the arrow and page keys do.
  return code != 0 ? code : Find(kFunctionKeys, qtKey);
}

// Only xcb marks keypad keys with Qt's keypad modifier; wayland leaves it off, so the key
// itself tells: its keysym, or failing one, its keycode.
bool IsKeypadPress(Qt::KeyboardModifiers modifiers, uint32_t keycode, uint32_t keysym) {
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    return true;
  }
  if (keysym != 0) {
    return keysym >= kFirstKeypadKeysym && keysym <= kLastKeypadKeysym;
  }
  return keycode == kKeypadMultiplyKeycode ||
         (keycode >= kFirstKeypadBlockKeycode && keycode <= kLastKeypadBlockKeycode) ||
         keycode == kKeypadEnterKeycode || keycode == kKeypadDivideKeycode;
}

uint32_t LetterOrDigit(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
    return static_cast<uint32_t>(qtKey);  // Qt's codes are the ASCII capitals and digits
  }
  return 0;
}

uint32_t TopRowDigit(uint32_t keycode) {
  if (keycode >= kFirstDigitKeycode && keycode < kFirstDigitKeycode + 10) {
    const uint32_t index = keycode - kFirstDigitKeycode;  // '1'..'9', then '0'
    return index == 9 ? '0' : '1' + index;
  }
  return 0;
}

uint32_t PhysicalKey(uint32_t keycode) {
  if (keycode == kMinusKeycode) {
    return VK_OEM_MINUS;
  }
  if (keycode == kEqualKeycode) {
    return VK_OEM_PLUS;
  }
  for (const LetterRow& row : kLetterRows) {
    const size_t length = std::strlen(row.Letters);
    if (keycode >= row.FirstKeycode && keycode < row.FirstKeycode + length) {
      return static_cast<uint8_t>(row.Letters[keycode - row.FirstKeycode]);
    }
  }
  return 0;
}

uint32_t ShiftedDigit(int qtKey) {
  for (size_t i = 0; kShiftedDigits[i] != '\0'; ++i) {
    if (qtKey == static_cast<uint8_t>(kShiftedDigits[i])) {
      return '0' + static_cast<uint32_t>(i);
    }
  }
  return 0;
}

}  // namespace

uint32_t VirtualKeyForPress(int qtKey, Qt::KeyboardModifiers modifiers, uint32_t nativeScanCode,
                            uint32_t nativeVirtualKey, bool hasKeycodes) {
  // Windows delivers Alt combinations as system keys, which open the menus.
  if (modifiers.testFlag(Qt::AltModifier) || qtKey == Qt::Key_Alt) {
    return 0;
  }
  const uint32_t keycode = hasKeycodes ? nativeScanCode : 0;
  const uint32_t keysym = hasKeycodes ? nativeVirtualKey : 0;
  if (IsKeypadPress(modifiers, keycode, keysym)) {
    return KeypadKey(qtKey);
  }
  if (const uint32_t code = Find(kFunctionKeys, qtKey); code != 0) {
    return code;
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
    return VK_F1 + static_cast<uint32_t>(qtKey - Qt::Key_F1);
  }
  if (const uint32_t code = LetterOrDigit(qtKey); code != 0) {
    return code;
  }
  // The top row gives its digit whatever the layout types there ('&', '-' on French keys).
  if (const uint32_t code = TopRowDigit(keycode); code != 0) {
    return code;
  }
  if (const uint32_t code = Find(kOemKeys, qtKey); code != 0) {
    return code;
  }
  if (keycode != 0) {
    return PhysicalKey(keycode);
  }
  return ShiftedDigit(qtKey);
}
