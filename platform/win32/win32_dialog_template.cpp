// Dialog templates in the system's binary form: the header, its title and font, then each
// control on a four-byte boundary with its class, text and styles.
#include "platform/win32/win32_dialog_template.h"

#include "platform/win32/win32_backend.h"

namespace {

constexpr uint16_t kOrdinal = 0xFFFF;
constexpr uint16_t kButtonClass = 0x0080;
constexpr uint16_t kStaticClass = 0x0082;

void PutDword(std::vector<uint16_t>* words, DWORD value) {
  words->push_back(static_cast<uint16_t>(value & 0xFFFF));
  words->push_back(static_cast<uint16_t>(value >> 16));
}

void PutText(std::vector<uint16_t>* words, const char* text) {
  for (wchar_t c : WideFromUtf8(text)) {
    words->push_back(static_cast<uint16_t>(c));
  }
  words->push_back(0);
}

void AlignToDword(std::vector<uint16_t>* words) {
  if (words->size() % 2 != 0) {
    words->push_back(0);
  }
}

struct ControlForm {
  DWORD Style;
  uint16_t ClassAtom;
};

ControlForm FormOf(DialogControlKind kind) {
  switch (kind) {
    case DialogControlKind::DefaultPushButton:
      return {BS_DEFPUSHBUTTON, kButtonClass};
    case DialogControlKind::PushButton:
      return {BS_PUSHBUTTON, kButtonClass};
    case DialogControlKind::GroupBox:
      return {BS_GROUPBOX, kButtonClass};
    case DialogControlKind::CheckBox:
      return {BS_CHECKBOX, kButtonClass};  // not automatic: the procedure decides
    case DialogControlKind::StaticText:
      return {SS_LEFT, kStaticClass};
    case DialogControlKind::StaticPicture:
      return {SS_BITMAP | SS_SUNKEN, kStaticClass};
  }
  return {SS_LEFT, kStaticClass};
}

void PutControl(std::vector<uint16_t>* words, const DialogControlTemplate& control) {
  AlignToDword(words);
  const ControlForm form = FormOf(control.Kind);
  const DWORD style = WS_CHILD | WS_VISIBLE | form.Style | (control.TabStop ? WS_TABSTOP : 0) |
                      (control.StartsGroup ? WS_GROUP : 0);
  PutDword(words, style);
  PutDword(words, 0);  // no extended style
  words->push_back(static_cast<uint16_t>(control.X));
  words->push_back(static_cast<uint16_t>(control.Y));
  words->push_back(static_cast<uint16_t>(control.Width));
  words->push_back(static_cast<uint16_t>(control.Height));
  words->push_back(static_cast<uint16_t>(control.Id));  // kNoControlId becomes 0xFFFF
  words->push_back(kOrdinal);
  words->push_back(form.ClassAtom);
  if (control.Kind == DialogControlKind::StaticPicture) {
    words->push_back(kOrdinal);
    words->push_back(static_cast<uint16_t>(control.PictureId));
  } else {
    PutText(words, control.Text);
  }
  words->push_back(0);  // no creation data
}

}  // namespace

std::vector<uint16_t> BuildDialogTemplate(const DialogTemplate& dialog) {
  std::vector<uint16_t> words;
  const DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT |
                      (dialog.HasSystemMenu ? WS_SYSMENU : 0);
  PutDword(&words, style);
  PutDword(&words, 0);
  words.push_back(static_cast<uint16_t>(dialog.ControlCount));
  words.push_back(static_cast<uint16_t>(dialog.X));
  words.push_back(static_cast<uint16_t>(dialog.Y));
  words.push_back(static_cast<uint16_t>(dialog.Width));
  words.push_back(static_cast<uint16_t>(dialog.Height));
  words.push_back(0);  // no menu
  words.push_back(0);  // the system's dialog class
  PutText(&words, dialog.Title);
  words.push_back(static_cast<uint16_t>(dialog.FontPointSize));
  PutText(&words, dialog.FontName);
  for (size_t i = 0; i < dialog.ControlCount; ++i) {
    PutControl(&words, dialog.Controls[i]);
  }
  return words;
}
