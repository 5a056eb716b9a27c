// The platform's own modal windows for the dialog layer: when nobody plays
// the user (no ScopedDialogUser, no session), a sheet, a colour, font or file
// dialog is shown to a person where the platform can show one.  Each answers
// kNoPlatformWindow where it cannot (on Linux, or with no display), and the
// caller ends as it does with nobody to show it to (IDCANCEL).
#pragma once

#include "system/Win32.h"

namespace corvane {

class CPropertySheet;
class CColorDialog;
class CFontDialog;
class CFileDialog;

constexpr int kNoPlatformWindow = -1;

// The platform's window of a running sheet, as the sheet sees it.
class PlatformSheet {
 public:
  virtual ~PlatformSheet() = default;
  // Brings a page to the front as a click on its tab does: the front page
  // is asked to let go, the new one is made and told it is active.  FALSE
  // when the front page stayed.
  virtual BOOL SelectPage(int index) = 0;
};

// Runs the sheet modally in the platform's property sheet, the pages'
// behaviour staying the sheet's own (CPropertySheet::BeginPlatformRun ...).
// IDOK or IDCANCEL, or kNoPlatformWindow.
int RunPlatformSheet(CPropertySheet& sheet);
// The platform's colour, font and open or save file dialogs with what the
// dialog object was made with; the user's answer goes into the object.
// IDOK or IDCANCEL, or kNoPlatformWindow.
int RunPlatformColorDialog(CColorDialog& dialog);
int RunPlatformFontDialog(CFontDialog& dialog);
int RunPlatformFileDialog(CFileDialog& dialog);
// Whether the platform can show those windows to a person here (a display
// is there and the platform's windows work on it).
bool CanShowPlatformWindows();

// The host's window that the platform's sheets and dialogs belong to when
// the host names one (ACTSetMainWnd; on Linux an X window's id); null: the
// window the process has active, as the platform decides.
void SetPlatformOwnerWindow(HWND window);
HWND GetPlatformOwnerWindow();

}  // namespace corvane
