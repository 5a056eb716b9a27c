// The platform's colour, font and open-file dialogs for the dialog layer's
// CColorDialog, CFontDialog and CFileDialog when nobody plays the user.
// Texts are UTF-8 in the library and UTF-16 at the platform; the dialogs are
// owned by the active window (the sheet whose page opened them), as the
// class library's are when they are given no parent.
#include "system/PlatformDialogs.h"
#include "system/dialogs/CommonDialogs.h"
#include "system/dialogs/FileDialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "system/win32/GdiConvert.h"
#include "system/win32/WideText.h"
#include "system/win32/WindowsApi.h"
#include <commdlg.h>

namespace corvane {

namespace {

using win32::Utf8ToWide;
using win32::WideToUtf8;

// A dialog that could not be made answers 0 with an error; one the user
// closed answers 0 without.
int Outcome(BOOL confirmed) {
  if (confirmed) return IDOK;
  return ::CommDlgExtendedError() == 0 ? IDCANCEL : kNoPlatformWindow;
}

// The class library's filter "description|pattern|...|" as the platform's
// pairs of zero-terminated texts ending with an empty one.
std::wstring PlatformFilter(const CFileDialog& dialog) {
  std::wstring filter;
  for (const auto& [description, pattern] : dialog.GetFilterPairs()) {
    filter += Utf8ToWide(description.GetString());
    filter += L'\0';
    filter += Utf8ToWide(pattern.GetString());
    filter += L'\0';
  }
  filter += L'\0';
  return filter;
}

}  // namespace

bool CanShowPlatformWindows() { return ::GetSystemMetrics(SM_CXSCREEN) > 0; }

int RunPlatformColorDialog(CColorDialog& dialog) {
  // The sixteen custom colours last for the process, as in the class
  // library's dialog.
  static ::COLORREF custom[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                  0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  ::CHOOSECOLORW choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = ::GetActiveWindow();
  choose.rgbResult = dialog.GetColor();
  choose.lpCustColors = custom;
  choose.Flags = dialog.m_cc.Flags | CC_RGBINIT;
  const int outcome = Outcome(::ChooseColorW(&choose));
  if (outcome == IDOK) dialog.SetChosenColor(choose.rgbResult);
  return outcome;
}

int RunPlatformFontDialog(CFontDialog& dialog) {
  ::LOGFONTW font = win32::WideLogFont(dialog.m_lf);
  ::CHOOSEFONTW choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = ::GetActiveWindow();
  choose.lpLogFont = &font;
  choose.Flags = dialog.m_cf.Flags;
  choose.rgbColors = dialog.m_cf.rgbColors;
  const int outcome = Outcome(::ChooseFontW(&choose));
  if (outcome != IDOK) return outcome;
  dialog.SetChosenFont(win32::NarrowLogFont(font), choose.rgbColors);
  dialog.m_cf.iPointSize = choose.iPointSize;
  return IDOK;
}

int RunPlatformFileDialog(CFileDialog& dialog) {
  // The answer's buffer starts with the initial file name.
  std::vector<wchar_t> path(1024, L'\0');
  const std::wstring initial = Utf8ToWide(dialog.GetInitialFileName().GetString());
  wcsncpy(path.data(), initial.c_str(), path.size() - 1);
  const std::wstring filter = PlatformFilter(dialog);
  const std::wstring extension = Utf8ToWide(dialog.GetDefaultExtension().GetString());
  ::OPENFILENAMEW open{};
  open.lStructSize = sizeof open;
  open.hwndOwner = ::GetActiveWindow();
  open.lpstrFilter = filter.size() > 1 ? filter.c_str() : nullptr;
  open.nFilterIndex = 1;
  open.lpstrFile = path.data();
  open.nMaxFile = static_cast<::DWORD>(path.size());
  open.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  open.Flags = dialog.GetFlags();
  const BOOL confirmed = dialog.IsOpenDialog() ? ::GetOpenFileNameW(&open) : ::GetSaveFileNameW(&open);
  const int outcome = Outcome(confirmed);
  if (outcome == IDOK) dialog.SetChosenPath(WideToUtf8(path.data()).c_str());
  return outcome;
}

}  // namespace corvane
