// What a message box of the program under test says, for the real-window test under Wine:
// the text of the open message box (a window of the dialog class) with the given caption, on
// standard output as UTF-8. Exit code 1 when no such box is open.
//
// message_box_text CAPTION
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The static control that holds a message box's text.
constexpr int kMessageTextId = 0xFFFF;

std::wstring WideFrom(const char* text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length > 0 ? length : 1), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
  wide.resize(wide.size() - 1);
  return wide;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: message_box_text CAPTION\n");
    return 2;
  }
  HWND box = FindWindowW(L"#32770", WideFrom(argv[1]).c_str());
  if (box == nullptr) {
    return 1;
  }
  wchar_t text[1024] = {};
  GetDlgItemTextW(box, kMessageTextId, text, 1024);
  char utf8[4096] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof(utf8), nullptr, nullptr);
  std::fputs(utf8, stdout);
  return 0;
}
