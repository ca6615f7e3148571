// The program itself in a real Qt window, offscreen: start-up, keys and wheel turns that
// redraw and retitle it, a file opened through the real dialog, and the end of the run.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <cstdio>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/file_dialogs.h"
#include "tests/qt/qt_test_support.h"
#include "tests/support/temp_folder.h"
#include "view/work_bitmap.h"

namespace {

class QtProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qttest::KeepQtSettingsIn(settings_.Path());
    ASSERT_TRUE(StartUp(PlatformProgramInstance(), SW_SHOWNORMAL));
    widget_ = QtWindowWidget(MainWindow);
    ASSERT_NE(widget_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget_));
  }

  std::string Title() const { return widget_->windowTitle().toStdString(); }

  QAction* MenuItem(const QString& text) const { return qttest::FindMenuItem(widget_, text); }

  std::vector<std::string> EnabledItems() const {
    std::vector<std::string> enabled;
    for (QAction* popup : widget_->menuBar()->actions()) {
      for (QAction* item : popup->menu()->actions()) {
        if (!item->isSeparator() && item->isEnabled()) {
          enabled.push_back(item->text().toStdString());
        }
      }
    }
    return enabled;
  }

  QWidget* View() const { return QtClientView(MainWindow); }
  QPoint InView(int x, int y) const { return View()->mapTo(widget_, QPoint(x, y)); }

  TempFolder settings_;
  QMainWindow* widget_ = nullptr;
};

TEST_F(QtProgramTest, StartsTitledWithTheFirstMenuStateAndABlackView) {
  EXPECT_EQ(Title(), "Tessarine");
  EXPECT_EQ(EnabledItems(), (std::vector<std::string>{"&Open", "Settings", "E&xit", "&About"}));
  ASSERT_EQ(View()->size(), QSize(640, 480));
  const QImage shown = View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(640, 480));
  QImage black(shown.size(), QImage::Format_RGB32);
  black.fill(Qt::black);
  EXPECT_EQ(shown, black);
}

struct Stroke {
  int Key;
  Qt::KeyboardModifiers Modifiers;
  const char* Text;
};

struct KeyCase {
  const char* Name;
  std::vector<Stroke> Strokes;
  const char* TitlePart;  // nullptr: the title stays "Tessarine", nothing was redrawn
};

void PrintTo(const KeyCase& key, std::ostream* out) {
  *out << key.Name;
}

constexpr Stroke kHome{Qt::Key_Home, Qt::NoModifier, ""};
constexpr Stroke kCtrlPageDown{Qt::Key_PageDown, Qt::ControlModifier, ""};

class QtProgramKeyTest : public QtProgramTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(QtProgramKeyTest, RedrawsWithTheKeysCommand) {
  for (const Stroke& stroke : GetParam().Strokes) {
    qttest::PressKey(widget_, stroke.Key, stroke.Modifiers, QString::fromLatin1(stroke.Text));
  }
  ASSERT_TRUE(qttest::DispatchQueued());
  if (GetParam().TitlePart == nullptr) {
    EXPECT_EQ(Title(), "Tessarine");
  } else {
    EXPECT_NE(Title().find(GetParam().TitlePart), std::string::npos) << Title();
  }
}

// The first page key of a run finds Rows still 0, so Home redraws first to fit the grid.
INSTANTIATE_TEST_SUITE_P(
    Keys, QtProgramKeyTest,
    ::testing::Values(
        KeyCase{"ShiftDigit1", {{Qt::Key_Exclam, Qt::ShiftModifier, "!"}}, "\\ bpp = 1 \\"},
        KeyCase{"Digit6", {{Qt::Key_6, Qt::NoModifier, "6"}}, "\\ bpp = 24 \\"},
        KeyCase{"KeypadPlus", {{Qt::Key_Plus, Qt::KeypadModifier, "+"}}, "Offset: 0x00000001"},
        KeyCase{"KeypadPlusPlusMinus",
                {{Qt::Key_Plus, Qt::KeypadModifier, "+"},
                 {Qt::Key_Plus, Qt::KeypadModifier, "+"},
                 {Qt::Key_Minus, Qt::KeypadModifier, "-"}},
                "Offset: 0x00000001"},
        KeyCase{"CtrlPageDown", {kHome, kCtrlPageDown}, "Offset: 0x00025800"},
        KeyCase{"DownArrow", {kHome, {Qt::Key_Down, Qt::NoModifier, ""}}, "Offset: 0x00025800"},
        KeyCase{"SmallA", {{Qt::Key_A, Qt::NoModifier, "a"}}, "Auto col = off"},
        KeyCase{"CapitalA", {{Qt::Key_A, Qt::ShiftModifier, "A"}}, "Auto col = off"},
        KeyCase{"MainKeyboardPlus", {{Qt::Key_Plus, Qt::ShiftModifier, "+"}}, nullptr},
        KeyCase{"MainKeyboardMinus", {{Qt::Key_Minus, Qt::NoModifier, "-"}}, nullptr},
        KeyCase{"KeypadDigit1", {{Qt::Key_1, Qt::KeypadModifier, "1"}}, nullptr}),
    [](const auto& test) { return std::string(test.param.Name); });

struct WheelCase {
  const char* Name;
  bool OverMenuBar;
  QPoint AngleDelta;
  Qt::KeyboardModifiers Modifiers;
  const char* Offset;
};

void PrintTo(const WheelCase& wheel, std::ostream* out) {
  *out << wheel.Name;
}

class QtProgramWheelTest : public QtProgramTest, public ::testing::WithParamInterface<WheelCase> {};

// From one page in (0x25800 bytes at the defaults), with no file loaded.
TEST_P(QtProgramWheelTest, ScrollsOnlyOverTheView) {
  const WheelCase& wheel = GetParam();
  for (const Stroke& stroke : {kHome, kCtrlPageDown}) {
    qttest::PressKey(widget_, stroke.Key, stroke.Modifiers);
  }
  ASSERT_TRUE(qttest::DispatchQueued());
  ASSERT_NE(Title().find("Offset: 0x00025800"), std::string::npos) << Title();
  const QPoint at =
      wheel.OverMenuBar ? QPoint(200, widget_->menuBar()->height() / 2) : InView(320, 240);
  qttest::TurnWheel(widget_, at, wheel.AngleDelta, Qt::NoButton, wheel.Modifiers);
  ASSERT_TRUE(qttest::DispatchQueued());
  EXPECT_NE(Title().find(std::string("Offset: ") + wheel.Offset), std::string::npos) << Title();
}

INSTANTIATE_TEST_SUITE_P(
    Wheel, QtProgramWheelTest,
    ::testing::Values(
        WheelCase{"ForwardRow", false, {0, 120}, Qt::NoModifier, "0x00000000"},
        WheelCase{"CtrlForwardTile", false, {0, 120}, Qt::ControlModifier, "0x00000000"},
        WheelCase{"ShiftForwardByte", false, {0, 120}, Qt::ShiftModifier, "0x000257ff"},
        WheelCase{"CtrlShiftForwardRow",
                  false,
                  {0, 120},
                  Qt::ControlModifier | Qt::ShiftModifier,
                  "0x00000000"},
        WheelCase{"BackStopsWithoutData", false, {0, -120}, Qt::NoModifier, "0x00025800"},
        WheelCase{"ShiftForwardOverTheMenuBar", true, {0, 120}, Qt::ShiftModifier, "0x00025800"},
        WheelCase{"Horizontal", false, {-120, 0}, Qt::ShiftModifier, "0x00025800"}),
    [](const auto& test) { return std::string(test.param.Name); });

// Qt can go on counting a button as held after losing its release (a click that closed an
// open menu): only a button pressed over the view and not released counts.
TEST_F(QtProgramTest, AWheelTurnCountsOnlyTheButtonsReallyHeldOverTheView) {
  for (const Stroke& stroke : {kHome, kCtrlPageDown}) {
    qttest::PressKey(widget_, stroke.Key, stroke.Modifiers);
  }
  ASSERT_TRUE(qttest::DispatchQueued());
  const QPoint at = InView(320, 240);

  // Shift alone: one byte back.
  qttest::TurnWheel(widget_, at, {0, 120}, Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_TRUE(qttest::DispatchQueued());
  EXPECT_NE(Title().find("Offset: 0x000257ff"), std::string::npos) << Title();

  // Shift with the left button held: one row back, to the start.
  QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, QPoint(320, 240));
  qttest::TurnWheel(widget_, at, {0, 120}, Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_TRUE(qttest::DispatchQueued());
  EXPECT_NE(Title().find("Offset: 0x00000000"), std::string::npos) << Title();
  QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, QPoint(320, 240));
}

TEST_F(QtProgramTest, OpenThroughTheRealDialogLoadsTheFileAndEnablesTheFileCommands) {
  TempFolder folder;
  const std::string path = folder.File("tiles.bin");
  WriteFileBytes(path, std::vector<uint8_t>(1000, 0x5A));
  qttest::AnswerModal<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    qttest::ChooseInFileDialog(dialog, QString::fromStdString(path));
  });
  MenuItem(QStringLiteral("&Open"))->trigger();
  ASSERT_TRUE(qttest::DispatchQueued());
  EXPECT_EQ(std::string(TileFileDialog.FileName), path);
  EXPECT_EQ(TileFileDialog.FileOffset, folder.Path().size() + 1);
  EXPECT_EQ(Title(),
            "Tessarine - Offset: 0x00000000 \\ t. width = 640 \\ t. height = 480 \\ bpp = 4 \\ "
            "col num = 1 \\ Auto col = on");
  EXPECT_EQ(EnabledItems().size(), 9u);
}

TEST_F(QtProgramTest, AboutFromTheMenuClosesWithOk) {
  QString shownTitle;
  qttest::AnswerModal<QDialog>([&](QDialog* dialog) {
    shownTitle = dialog->windowTitle();
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      if (button->text() == QStringLiteral("&OK")) {
        button->click();
      }
    }
  });
  MenuItem(QStringLiteral("&About"))->trigger();
  ASSERT_TRUE(qttest::DispatchQueued());
  EXPECT_EQ(shownTitle, QStringLiteral("About Tessarine"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

struct EndingCase {
  const char* Name;
  void (*End)(QMainWindow* widget);
};

void PrintTo(const EndingCase& ending, std::ostream* out) {
  *out << ending.Name;
}

class QtProgramEndingTest : public QtProgramTest,
                            public ::testing::WithParamInterface<EndingCase> {};

TEST_P(QtProgramEndingTest, EndsThroughDestroyWithExitCodeZero) {
  GetParam().End(widget_);
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(QtWindowWidget(MainWindow), nullptr);
  EXPECT_EQ(WorkBitmap, nullptr);  // released by WM_DESTROY
  EXPECT_EQ(ScratchPad, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, QtProgramEndingTest,
    ::testing::Values(EndingCase{"CloseBox", [](QMainWindow* widget) { widget->close(); }},
                      EndingCase{"ExitItem",
                                 [](QMainWindow* widget) {
                                   for (QAction* item :
                                        widget->menuBar()->actions().front()->menu()->actions()) {
                                     if (item->text() == QStringLiteral("E&xit")) {
                                       item->trigger();
                                     }
                                   }
                                 }}),
    [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
