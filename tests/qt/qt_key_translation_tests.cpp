// Key presses to virtual-key codes: the physical key counts, not the character typed.
#include "platform/qt/qt_key_translation.h"

#include <gtest/gtest.h>

#include "platform/window_messages.h"

namespace {

struct KeyCase {
  const char* Name;
  int QtKey;
  Qt::KeyboardModifiers Modifiers;
  uint32_t Keycode;  // X keycode; 0 where the platform reports none
  uint32_t Expected;
};

void PrintTo(const KeyCase& key, std::ostream* out) {
  *out << key.Name;
}

constexpr auto kNone = Qt::NoModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kAlt = Qt::AltModifier;
constexpr auto kPad = Qt::KeypadModifier;

const KeyCase kCases[] = {
    {"Digit1", Qt::Key_1, kNone, 0, 0x31},
    {"Digit6", Qt::Key_6, kNone, 0, 0x36},
    {"ShiftDigit1Offscreen", Qt::Key_Exclam, kShift, 0, 0x31},
    {"ShiftDigit2Offscreen", Qt::Key_At, kShift, 0, 0x32},
    {"ShiftDigit6Offscreen", Qt::Key_AsciiCircum, kShift, 0, 0x36},
    {"ShiftDigit0Offscreen", Qt::Key_ParenRight, kShift, 0, 0x30},
    {"ShiftDigit1ByKeycode", Qt::Key_Exclam, kShift, 10, 0x31},
    {"FrenchDigit1Key", Qt::Key_Ampersand, kNone, 10, 0x31},
    {"FrenchDigit6KeyTypingMinus", Qt::Key_Minus, kNone, 15, 0x36},
    {"FrenchExclamKeyIsNoDigit", Qt::Key_Exclam, kNone, 61, 0},
    {"LetterA", Qt::Key_A, kNone, 0, 0x41},
    {"ShiftLetterA", Qt::Key_A, kShift, 0, 0x41},
    {"CtrlLetterW", Qt::Key_W, kCtrl, 0, 0x57},
    {"CyrillicLetterOnAKey", 0x0424 /* Cyrillic EF */, kNone, 38, 0x41},
    {"CyrillicLetterOnQKey", 0x0419 /* Cyrillic SHORT I */, kNone, 24, 0x51},
    {"PageDown", Qt::Key_PageDown, kNone, 0, VK_NEXT},
    {"CtrlPageDown", Qt::Key_PageDown, kCtrl, 0, VK_NEXT},
    {"PageUp", Qt::Key_PageUp, kNone, 0, VK_PRIOR},
    {"Home", Qt::Key_Home, kNone, 0, VK_HOME},
    {"End", Qt::Key_End, kNone, 0, VK_END},
    {"Left", Qt::Key_Left, kNone, 0, VK_LEFT},
    {"Up", Qt::Key_Up, kNone, 0, VK_UP},
    {"Right", Qt::Key_Right, kNone, 0, VK_RIGHT},
    {"Down", Qt::Key_Down, kNone, 0, VK_DOWN},
    {"Tab", Qt::Key_Tab, kNone, 0, VK_TAB},
    {"ShiftTab", Qt::Key_Backtab, kShift, 0, VK_TAB},
    {"KeypadPlus", Qt::Key_Plus, kPad, 0, VK_ADD},
    {"KeypadMinus", Qt::Key_Minus, kPad, 0, VK_SUBTRACT},
    {"KeypadDigit0", Qt::Key_0, kPad, 0, VK_NUMPAD0},
    {"KeypadDigit9", Qt::Key_9, kPad, 0, VK_NUMPAD0 + 9},
    {"KeypadUpWithoutNumLock", Qt::Key_Up, kPad, 0, VK_UP},
    {"MainPlus", Qt::Key_Plus, kShift, 0, VK_OEM_PLUS},
    {"MainEqual", Qt::Key_Equal, kNone, 21, VK_OEM_PLUS},
    {"MainMinus", Qt::Key_Minus, kNone, 20, VK_OEM_MINUS},
    {"MainUnderscore", Qt::Key_Underscore, kShift, 0, VK_OEM_MINUS},
    {"F5", Qt::Key_F5, kNone, 0, VK_F1 + 4},
    {"AltLetterF", Qt::Key_F, kAlt, 0, 0},
    {"AltAlone", Qt::Key_Alt, kAlt, 0, 0},
    {"AltF4", Qt::Key_F4, kAlt, 0, 0},
    {"UnknownSymbolOffscreen", Qt::Key_Eacute, kNone, 0, 0},
};

class KeyTranslationTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslationTest, GivesThePhysicalKeysCode) {
  const KeyCase& key = GetParam();
  const bool hasKeycodes = key.Keycode != 0;
  EXPECT_EQ(VirtualKeyForPress(key.QtKey, key.Modifiers, key.Keycode, 0, hasKeycodes),
            key.Expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTranslationTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.Name); });

// Where the platform's scan codes are no X keycodes, they are not read as such: '&' is
// then the US layout's Shift+7, not the French '1' key.
TEST(KeyTranslation, IgnoresScanCodesOfOtherPlatforms) {
  EXPECT_EQ(VirtualKeyForPress(Qt::Key_Ampersand, Qt::NoModifier, 10, 0, false), 0x37u);
  EXPECT_EQ(VirtualKeyForPress(Qt::Key_Exclam, Qt::ShiftModifier, 61, 0, false), 0x31u);
  // A keypad keycode or keysym from another platform does not make a keypad key either.
  EXPECT_EQ(VirtualKeyForPress(Qt::Key_Plus, Qt::ShiftModifier, 86, 0xFFAB, false), VK_OEM_PLUS);
  EXPECT_EQ(VirtualKeyForPress(Qt::Key_1, Qt::NoModifier, 87, 0xFFB1, false), 0x31u);
}

// Key presses as each Qt platform plugin delivers them (recorded from xdotool input): xcb sets
// the keypad modifier on keypad keys, wayland does not; both give the X keycode as the scan
// code and the keysym as the native virtual key.
struct PluginKeyCase {
  const char* Name;
  int QtKey;
  Qt::KeyboardModifiers Modifiers;
  uint32_t Keycode;
  uint32_t Keysym;
  uint32_t Expected;
};

void PrintTo(const PluginKeyCase& key, std::ostream* out) {
  *out << key.Name;
}

const PluginKeyCase kPluginCases[] = {
    {"XcbKeypadPlus", Qt::Key_Plus, kPad, 86, 0xFFAB, VK_ADD},
    {"WaylandKeypadPlus", Qt::Key_Plus, kNone, 86, 0xFFAB, VK_ADD},
    {"XcbKeypadMinus", Qt::Key_Minus, kPad, 82, 0xFFAD, VK_SUBTRACT},
    {"WaylandKeypadMinus", Qt::Key_Minus, kNone, 82, 0xFFAD, VK_SUBTRACT},
    {"WaylandKeypadMultiply", Qt::Key_Asterisk, kNone, 63, 0xFFAA, VK_MULTIPLY},
    {"WaylandKeypadDivide", Qt::Key_Slash, kNone, 106, 0xFFAF, VK_DIVIDE},
    {"WaylandKeypadDecimal", Qt::Key_Period, kNone, 91, 0xFFAE, VK_DECIMAL},
    {"WaylandKeypadEnter", Qt::Key_Enter, kNone, 104, 0xFF8D, VK_RETURN},
    {"XcbKeypadDigit1NumLock", Qt::Key_1, kPad, 87, 0xFFB1, VK_NUMPAD0 + 1},
    {"WaylandKeypadDigit1NumLock", Qt::Key_1, kNone, 87, 0xFFB1, VK_NUMPAD0 + 1},
    {"WaylandKeypadDigit6NumLock", Qt::Key_6, kNone, 85, 0xFFB6, VK_NUMPAD0 + 6},
    {"WaylandKeypadHomeNoNumLock", Qt::Key_Home, kNone, 79, 0xFF95, VK_HOME},
    {"WaylandKeypadPageDownNoNumLock", Qt::Key_PageDown, kNone, 89, 0xFF9B, VK_NEXT},
    {"WaylandKeypadPlusNoKeysym", Qt::Key_Plus, kNone, 86, 0, VK_ADD},
    {"WaylandKeypadDigit1NoKeysym", Qt::Key_1, kNone, 87, 0, VK_NUMPAD0 + 1},
    {"XcbMainShiftPlus", Qt::Key_Plus, kShift, 21, 0x2B, VK_OEM_PLUS},
    {"WaylandMainShiftPlus", Qt::Key_Plus, kShift, 21, 0x2B, VK_OEM_PLUS},
    {"WaylandMainMinus", Qt::Key_Minus, kNone, 20, 0x2D, VK_OEM_MINUS},
    {"WaylandMainDigit1", Qt::Key_1, kNone, 10, 0x31, 0x31},
    {"WaylandMainShiftDigit1", Qt::Key_Exclam, kShift, 10, 0x21, 0x31},
    {"WaylandMainStar", Qt::Key_Asterisk, kShift, 17, 0x2A, 0x38},
    {"WaylandMainSlashIsNoKey", Qt::Key_Slash, kNone, 61, 0x2F, 0},
    {"WaylandPageDown", Qt::Key_PageDown, kNone, 117, 0xFF56, VK_NEXT},
    {"WaylandLetterJ", Qt::Key_J, kNone, 44, 0x6A, 0x4A},
};

class PluginKeyTranslationTest : public ::testing::TestWithParam<PluginKeyCase> {};

TEST_P(PluginKeyTranslationTest, TellsKeypadKeysFromTheMainKeyboard) {
  const PluginKeyCase& key = GetParam();
  EXPECT_EQ(VirtualKeyForPress(key.QtKey, key.Modifiers, key.Keycode, key.Keysym, true),
            key.Expected);
}

INSTANTIATE_TEST_SUITE_P(Plugins, PluginKeyTranslationTest, ::testing::ValuesIn(kPluginCases),
                         [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
