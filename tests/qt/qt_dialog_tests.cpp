// Dialogs built from the program's templates, run modally offscreen and answered as a user
// would: buttons, Enter, Esc and the close box only send commands; the procedure ends them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <vector>

#include "app/dialogs.h"
#include "platform/qt/qt_dialog_units.h"
#include "platform/window_messages.h"
#include "tests/qt/qt_test_support.h"

namespace {

constexpr uint16_t kAutoColumnsCheckId = 305;

class QtDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = qttest::CreateRecordingWindow();
    ASSERT_NE(owner_, nullptr);
  }

  // Runs the template with the procedure while answer acts on the shown dialog.
  intptr_t Run(const char* name, DialogProc procedure, std::function<void(QDialog*)> answer,
               intptr_t parameter = 0) {
    qttest::AnswerModal<QDialog>(answer);
    return PlatformDialogBox(PlatformProgramInstance(), name, owner_, procedure, parameter);
  }

  WindowHandle owner_ = nullptr;
};

QPushButton* Button(QDialog* dialog, const char* text) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (button->text() == QLatin1String(text)) {
      return button;
    }
  }
  ADD_FAILURE() << "no button " << text;
  return nullptr;
}

void PressKey(QDialog* dialog, int key) {
  qttest::PressKey(dialog, key, Qt::NoModifier);
}

struct EndingCase {
  const char* Name;
  const char* Template;
  DialogProc Procedure;
  void (*Answer)(QDialog* dialog);
  intptr_t Result;
};

void PrintTo(const EndingCase& ending, std::ostream* out) {
  *out << ending.Name;
}

class QtDialogEndingTest : public QtDialogTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(QtDialogEndingTest, EndsWithTheValueItsProcedureGives) {
  const EndingCase& ending = GetParam();
  EXPECT_EQ(Run(ending.Template, ending.Procedure, ending.Answer), ending.Result);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, QtDialogEndingTest,
    ::testing::Values(EndingCase{"AboutOk", "AboutDlg", AboutDialogProc,
                                 [](QDialog* dialog) { Button(dialog, "&OK")->click(); }, -1},
                      EndingCase{"AboutEnter", "AboutDlg", AboutDialogProc,
                                 [](QDialog* dialog) { PressKey(dialog, Qt::Key_Return); }, -1},
                      EndingCase{"AboutEsc", "AboutDlg", AboutDialogProc,
                                 [](QDialog* dialog) { PressKey(dialog, Qt::Key_Escape); }, -1},
                      EndingCase{"AboutCloseBox", "AboutDlg", AboutDialogProc,
                                 [](QDialog* dialog) { dialog->close(); }, -1},
                      EndingCase{"AboutByNameInOtherCase", "aboutdlg", AboutDialogProc,
                                 [](QDialog* dialog) { Button(dialog, "&OK")->click(); }, -1},
                      EndingCase{"SettingsOk", "SettingsDlg", SettingsDialogProc,
                                 [](QDialog* dialog) { Button(dialog, "&OK")->click(); }, -1},
                      EndingCase{"SettingsEnter", "SettingsDlg", SettingsDialogProc,
                                 [](QDialog* dialog) { PressKey(dialog, Qt::Key_Enter); }, -1},
                      EndingCase{"SettingsCancel", "SettingsDlg", SettingsDialogProc,
                                 [](QDialog* dialog) { Button(dialog, "&Cancel")->click(); }, 0},
                      EndingCase{"SettingsEsc", "SettingsDlg", SettingsDialogProc,
                                 [](QDialog* dialog) { PressKey(dialog, Qt::Key_Escape); }, 0},
                      // No close box: closing does nothing, so Esc has to end it.
                      EndingCase{"SettingsCloseIgnored", "SettingsDlg", SettingsDialogProc,
                                 [](QDialog* dialog) {
                                   dialog->close();
                                   EXPECT_TRUE(dialog->isVisible());
                                   PressKey(dialog, Qt::Key_Escape);
                                 },
                                 0}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST_F(QtDialogTest, UnknownTemplateShowsNothing) {
  EXPECT_EQ(PlatformDialogBox(PlatformProgramInstance(), "NoSuchDlg", owner_, AboutDialogProc, 0),
            -1);
}

struct DialogMessage {
  uint32_t Id;
  uintptr_t WParam;
  intptr_t LParam;
};

std::vector<DialogMessage> DialogMessages;

// Ends with 7 on IDOK; answers everything else as unhandled.
intptr_t RecordingDialogProc(DialogHandle dialog, uint32_t message, uintptr_t wParam,
                             intptr_t lParam) {
  DialogMessages.push_back({message, wParam, lParam});
  if (message == WM_INITDIALOG) {
    return 1;
  }
  if (message == WM_COMMAND && wParam == IDOK) {
    PlatformEndDialog(dialog, 7);
    return 1;
  }
  return 0;
}

// The check box is not automatic: clicks and Space only tell the procedure.
TEST_F(QtDialogTest, SettingsCheckBoxSendsItsCommandAndNeverToggles) {
  DialogMessages.clear();
  bool stayedClear = false;
  const intptr_t result = Run(
      "SettingsDlg", RecordingDialogProc,
      [&](QDialog* dialog) {
        auto* box = dialog->findChild<QCheckBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("&Auto adjust columns"));
        box->click();
        QTest::mouseClick(box, Qt::LeftButton);
        box->setFocus();
        qttest::PressKey(dialog, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        stayedClear = !box->isChecked();
        PressKey(dialog, Qt::Key_Return);  // the focus is on the box: the default button
      },
      1234);
  EXPECT_EQ(result, 7);
  EXPECT_TRUE(stayedClear);
  ASSERT_EQ(DialogMessages.size(), 5u);
  EXPECT_EQ(DialogMessages[0].Id, WM_INITDIALOG);
  EXPECT_EQ(DialogMessages[0].WParam, 0u);
  EXPECT_EQ(DialogMessages[0].LParam, 1234);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(DialogMessages[i].Id, WM_COMMAND);
    EXPECT_EQ(DialogMessages[i].WParam, MakeLong(kAutoColumnsCheckId, 0));
  }
  EXPECT_EQ(DialogMessages[4].Id, WM_COMMAND);
  EXPECT_EQ(DialogMessages[4].WParam, MakeLong(IDOK, 0));
}

// A screen reader checks a box through its accessible "toggle" action; for this box that is a
// click like any other: the procedure hears it and the box stays clear.
TEST_F(QtDialogTest, SettingsCheckBoxAccessibleToggleOnlySendsItsCommand) {
  DialogMessages.clear();
  bool offered = false;
  bool stayedClear = false;
  bool reportedClear = false;
  const intptr_t result = Run("SettingsDlg", RecordingDialogProc, [&](QDialog* dialog) {
    auto* box = dialog->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(accessible, nullptr);
    ASSERT_EQ(accessible->object(), box);
    EXPECT_EQ(accessible->role(), QAccessible::CheckBox);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    offered = actions->actionNames().contains(QAccessibleActionInterface::toggleAction());
    actions->doAction(QAccessibleActionInterface::toggleAction());
    stayedClear = !box->isChecked();
    reportedClear = accessible->state().checkable && !accessible->state().checked;
    Button(dialog, "&OK")->click();
  });
  EXPECT_EQ(result, 7);
  EXPECT_TRUE(offered);
  EXPECT_TRUE(stayedClear);
  EXPECT_TRUE(reportedClear);
  ASSERT_EQ(DialogMessages.size(), 3u);
  EXPECT_EQ(DialogMessages[1].Id, WM_COMMAND);
  EXPECT_EQ(DialogMessages[1].WParam, MakeLong(kAutoColumnsCheckId, 0));
  EXPECT_EQ(DialogMessages[2].WParam, MakeLong(IDOK, 0));
}

TEST_F(QtDialogTest, EndingDuringInitNeverShowsIt) {
  const auto endAtOnce = [](DialogHandle dialog, uint32_t message, uintptr_t, intptr_t) {
    if (message == WM_INITDIALOG) {
      PlatformEndDialog(dialog, 42);
    }
    return intptr_t{1};
  };
  EXPECT_EQ(PlatformDialogBox(PlatformProgramInstance(), "AboutDlg", owner_, endAtOnce, 0), 42);
}

// Positions and sizes in dialog units of the dialog's font; the picture at its own size.
TEST_F(QtDialogTest, AboutLayoutFollowsTheTemplateInDialogUnits) {
  bool checked = false;
  Run("AboutDlg", AboutDialogProc, [&](QDialog* dialog) {
    checked = true;
    const DialogBaseUnits base = BaseUnitsOf(dialog->font());
    EXPECT_GT(base.Width, 0);
    EXPECT_GT(base.Height, 0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About Tessarine"));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(dialog->size(), DialogUnitsToPixels(base, 0, 0, 220, 98).size());
    const QPoint ownerClient = QtClientView(owner_)->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(dialog->pos(), ownerClient + DialogUnitsToPixels(base, 6, 21));
    QPushButton* ok = Button(dialog, "&OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->geometry(), DialogUnitsToPixels(base, 176, 80, 40, 14));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(QApplication::focusWidget(), ok);
    QLabel* picture = nullptr;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
      if (!label->pixmap().isNull()) {
        picture = label;
      }
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(96, 96));
    EXPECT_EQ(picture->contentsRect().size(), QSize(96, 96));
    EXPECT_EQ(picture->pos(), DialogUnitsToPixels(base, 6, 4));
    EXPECT_EQ(picture->frameShadow(), QFrame::Sunken);
    ok->click();
  });
  EXPECT_TRUE(checked);
}

TEST_F(QtDialogTest, SettingsHasNoCloseBoxAndTabsInTemplateOrder) {
  std::vector<QString> focusOrder;
  bool grouped = false;
  Run("SettingsDlg", SettingsDialogProc, [&](QDialog* dialog) {
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    grouped = dialog->findChildren<QGroupBox*>().size() == 2;
    for (int i = 0; i < 4; ++i) {
      auto* focused = dynamic_cast<QAbstractButton*>(QApplication::focusWidget());
      focusOrder.push_back(focused == nullptr ? QString() : focused->text());
      qttest::PressKey(dialog, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    }
    PressKey(dialog, Qt::Key_Escape);
  });
  EXPECT_TRUE(grouped);
  EXPECT_EQ(focusOrder,
            (std::vector<QString>{QStringLiteral("&OK"), QStringLiteral("&Cancel"),
                                  QStringLiteral("&Auto adjust columns"), QStringLiteral("&OK")}));
}

TEST(QtDialogUnits, FollowTheWindowsRule) {
  const DialogBaseUnits base{6, 13};
  EXPECT_EQ(DialogUnitsToPixels(base, 4, 8), QPoint(6, 13));
  EXPECT_EQ(DialogUnitsToPixels(base, 0, 0, 220, 98), QRect(0, 0, 330, 159));  // 159.25
  EXPECT_EQ(DialogUnitsToPixels(base, 6, 21), QPoint(9, 34));                  // 34.125
  EXPECT_EQ(DialogUnitsToPixels(base, 1, 1), QPoint(2, 2));                    // 1.5, 1.625
}

}  // namespace
