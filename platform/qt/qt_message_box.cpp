// The modal message box: text, caption, the icon its flags name and a single OK button.
#include <QMessageBox>
#include <QString>

#include "platform/qt/qt_backend.h"

namespace {

QMessageBox::Icon IconFor(uint32_t flags) {
  constexpr uint32_t kIconMask = 0xF0;
  constexpr uint32_t kStop = 0x10, kQuestion = 0x20, kExclamation = 0x30;
  switch (flags & kIconMask) {
    case kStop:
      return QMessageBox::Critical;
    case kQuestion:
      return QMessageBox::Question;
    case kExclamation:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

void PlatformMessageBox(WindowHandle owner, const char* text, const char* caption, uint32_t flags) {
  EnsureApplication();
  QMessageBox box(IconFor(flags), QString::fromLocal8Bit(caption == nullptr ? "" : caption),
                  QString::fromLocal8Bit(text == nullptr ? "" : text), QMessageBox::Ok,
                  OwnerWidget(owner));
  box.setTextFormat(Qt::PlainText);
  box.exec();
  ActivateOwnerAfterModal(owner);
}
