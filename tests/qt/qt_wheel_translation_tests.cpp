// Wheel turns to the packed parameters of a wheel message, and small turns added up into
// whole notches.
#include "platform/qt/qt_wheel_translation.h"

#include <gtest/gtest.h>

#include <QPoint>

#include <limits>
#include <vector>

#include "platform/window_messages.h"

namespace {

struct WheelCase {
  const char* Name;
  int Delta;
  Qt::MouseButtons Buttons;
  Qt::KeyboardModifiers Modifiers;
  int X, Y;
  uint16_t KeyState;
  uint16_t PackedDelta;
  uint16_t PackedX, PackedY;
};

void PrintTo(const WheelCase& wheel, std::ostream* out) {
  *out << wheel.Name;
}

const WheelCase kCases[] = {
    {"Forward", 120, Qt::NoButton, Qt::NoModifier, 300, 200, 0, 120, 300, 200},
    {"Back", -120, Qt::NoButton, Qt::NoModifier, 300, 200, 0, 0xFF88, 300, 200},
    {"Ctrl", 120, Qt::NoButton, Qt::ControlModifier, 1, 2, MK_CONTROL, 120, 1, 2},
    {"Shift", -120, Qt::NoButton, Qt::ShiftModifier, 1, 2, MK_SHIFT, 0xFF88, 1, 2},
    {"CtrlShift", 120, Qt::NoButton, Qt::ControlModifier | Qt::ShiftModifier, 1, 2,
     MK_CONTROL | MK_SHIFT, 120, 1, 2},
    {"CtrlLeftButton", 120, Qt::LeftButton, Qt::ControlModifier, 1, 2, MK_CONTROL | MK_LBUTTON, 120,
     1, 2},
    {"RightButton", 120, Qt::RightButton, Qt::NoModifier, 1, 2, MK_RBUTTON, 120, 1, 2},
    {"MiddleButton", 120, Qt::MiddleButton, Qt::NoModifier, 1, 2, MK_MBUTTON, 120, 1, 2},
    {"ExtraButtons", 120, Qt::XButton1 | Qt::XButton2, Qt::NoModifier, 1, 2,
     MK_XBUTTON1 | MK_XBUTTON2, 120, 1, 2},
    {"AltIsNoFlag", 120, Qt::NoButton, Qt::AltModifier, 1, 2, 0, 120, 1, 2},
    {"TwoNotches", 240, Qt::NoButton, Qt::NoModifier, 1, 2, 0, 240, 1, 2},
    {"SmallTouchpadStep", -3, Qt::NoButton, Qt::NoModifier, 1, 2, 0, 0xFFFD, 1, 2},
    {"HugeDeltaKeepsItsSign", -100000, Qt::NoButton, Qt::NoModifier, 1, 2, 0, 0x8000, 1, 2},
    {"HugeForwardDelta", 100000, Qt::NoButton, Qt::NoModifier, 1, 2, 0, 0x7FFF, 1, 2},
    {"MonitorLeftAndAbove", 120, Qt::NoButton, Qt::NoModifier, -5, -10, 0, 120, 0xFFFB, 0xFFF6},
    {"FarOffCoordinates", 120, Qt::NoButton, Qt::NoModifier, 40000, -40000, 0, 120, 0x7FFF, 0x8000},
};

class WheelTranslationTest : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelTranslationTest, PacksKeyStateDeltaAndScreenPosition) {
  const WheelCase& wheel = GetParam();
  WheelParameters parameters{};
  ASSERT_TRUE(
      WheelMessageFor(wheel.Delta, wheel.Buttons, wheel.Modifiers, wheel.X, wheel.Y, &parameters));
  EXPECT_EQ(parameters.WParam, MakeLong(wheel.KeyState, wheel.PackedDelta));
  EXPECT_EQ(static_cast<uint64_t>(parameters.LParam), MakeLong(wheel.PackedX, wheel.PackedY));
}

INSTANTIATE_TEST_SUITE_P(Wheel, WheelTranslationTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.Name); });

// A purely horizontal turn has no vertical delta.
TEST(WheelTranslation, SendsNothingWithoutAVerticalDelta) {
  WheelParameters parameters{12, 34};
  EXPECT_FALSE(WheelMessageFor(0, Qt::NoButton, Qt::ControlModifier, 5, 5, &parameters));
  EXPECT_EQ(parameters.WParam, 12u);
  EXPECT_EQ(parameters.LParam, 34);
}

struct TurnCase {
  const char* Name;
  QPoint AngleDelta;
  Qt::KeyboardModifiers Modifiers;
  bool AltTransposes;
  int Vertical;
};

void PrintTo(const TurnCase& turn, std::ostream* out) {
  *out << turn.Name;
}

const TurnCase kTurns[] = {
    {"Forward", {0, 120}, Qt::NoModifier, false, 120},
    {"Horizontal", {120, 0}, Qt::NoModifier, false, 0},
    {"AltForward", {0, 120}, Qt::AltModifier, false, 120},
    {"CtrlBackWhereAltTransposes", {0, -120}, Qt::ControlModifier, true, -120},
    {"HorizontalWhereAltTransposes", {120, 0}, Qt::NoModifier, true, 0},
    // X11: Qt reports a turn made with Alt held on the other axis.
    {"AltForwardReportedAsHorizontal", {120, 0}, Qt::AltModifier, true, 120},
    {"AltBackReportedAsHorizontal", {-120, 0}, Qt::AltModifier | Qt::ShiftModifier, true, -120},
    {"AltHorizontalReportedAsVertical", {0, 120}, Qt::AltModifier, true, 0},
};

class WheelTurnTest : public ::testing::TestWithParam<TurnCase> {};

// The wheel's own turn, as Windows reports it whatever keys are held; a sideways one is none.
TEST_P(WheelTurnTest, IsTheVerticalTurnOfTheWheel) {
  const TurnCase& turn = GetParam();
  EXPECT_EQ(VerticalTurn(turn.AngleDelta, turn.Modifiers, turn.AltTransposes), turn.Vertical);
}

INSTANTIATE_TEST_SUITE_P(Turns, WheelTurnTest, ::testing::ValuesIn(kTurns),
                         [](const auto& test) { return std::string(test.param.Name); });

struct NotchStep {
  int Delta;
  int Sent;  // the delta of the message this turn sends; 0 for none
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
  Qt::MouseButtons Buttons = Qt::NoButton;
};

struct NotchCase {
  const char* Name;
  std::vector<NotchStep> Steps;
};

void PrintTo(const NotchCase& notch, std::ostream* out) {
  *out << notch.Name;
}

constexpr int kMaxTurn = std::numeric_limits<int>::max();

const NotchCase kNotches[] = {
    // A classic wheel: every event is a notch and sends its own delta, as it always has.
    {"ClassicForward", {{120, 120}}},
    {"ClassicBack", {{-120, -120}}},
    {"ClassicBothWays", {{120, 120}, {120, 120}, {-120, -120}, {120, 120}}},
    {"TwoNotchesInOneTurnAreOneMessage", {{240, 240}}},
    {"EighthsOfANotch",
     {{15, 0}, {15, 0}, {15, 0}, {15, 0}, {15, 0}, {15, 0}, {15, 0}, {15, 120}, {15, 0}}},
    {"HalvesBack", {{-60, 0}, {-60, -120}}},
    {"TheRestIsKept", {{100, 0}, {100, 120}, {100, 120}, {60, 120}}},
    {"APartThenTwoNotches", {{60, 0}, {240, 240}, {60, 120}}},
    {"TurningBackDropsThePart", {{90, 0}, {-30, 0}, {-90, -120}}},
    {"TurningForwardDropsThePart", {{-90, 0}, {30, 0}, {60, 0}, {30, 120}}},
    {"ASidewaysTurnKeepsThePart", {{60, 0}, {0, 0}, {60, 120}}},
    {"CtrlStartsAfresh",
     {{60, 0}, {60, 0, Qt::ControlModifier}, {60, 120, Qt::ControlModifier}, {60, 0}}},
    {"AButtonStartsAfresh", {{-60, 0}, {-60, 0, Qt::NoModifier, Qt::LeftButton}}},
    {"AltIsNoKeyState", {{60, 0}, {60, 120, Qt::AltModifier}}},
    {"AHugeTurnDoesNotWrap", {{119, 0}, {kMaxTurn, kMaxTurn}}},
};

class WheelNotchTest : public ::testing::TestWithParam<NotchCase> {};

TEST_P(WheelNotchTest, SendsOneMessageForEachTurnThatCompletesANotch) {
  WheelNotchSum sum;
  std::vector<int> sent;
  std::vector<int> expected;
  for (const NotchStep& step : GetParam().Steps) {
    sent.push_back(WholeNotchTurn(&sum, step.Delta, step.Buttons, step.Modifiers));
    expected.push_back(step.Sent);
  }
  EXPECT_EQ(sent, expected);
}

INSTANTIATE_TEST_SUITE_P(Notches, WheelNotchTest, ::testing::ValuesIn(kNotches),
                         [](const auto& test) { return std::string(test.param.Name); });

// Each window keeps its own sum: a part turned over one does not finish a notch over another.
TEST(WheelNotches, AreCountedApartForEachSum) {
  WheelNotchSum first;
  WheelNotchSum second;
  EXPECT_EQ(WholeNotchTurn(&first, 60, Qt::NoButton, Qt::NoModifier), 0);
  EXPECT_EQ(WholeNotchTurn(&second, 60, Qt::NoButton, Qt::NoModifier), 0);
  EXPECT_EQ(WholeNotchTurn(&first, 60, Qt::NoButton, Qt::NoModifier), 120);
  EXPECT_EQ(WholeNotchTurn(&second, 30, Qt::NoButton, Qt::NoModifier), 0);
}

}  // namespace

namespace {

// Where the desktop scales by a fraction, the pixel a position lies in, not the nearest: 19.6
// is still the menu bar's last row at a ratio of 2.5, not the view's first.
TEST(WheelPosition, IsThePixelThePositionLiesIn) {
  struct Case {
    QPointF Position;
    QPoint Expected;
  };
  const Case cases[] = {
      {{80, 20}, {80, 20}},
      {{80, 19.6}, {80, 19}},
      {{639.6, 479.6}, {639, 479}},
      {{-0.4, 5}, {-1, 5}},
      {{133.3333, 19.999999999}, {133, 20}},
      {{0.5, 0.5}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenPixelAt(c.Position), c.Expected) << c.Position.x() << "," << c.Position.y();
  }
}

}  // namespace
