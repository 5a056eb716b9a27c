// Linux has no windows of its own here: sheets and common dialogs are played
// by a script or end at once.
#include "system/PlatformDialogs.h"

namespace corvane {

int RunPlatformSheet(CPropertySheet&) { return kNoPlatformWindow; }
int RunPlatformColorDialog(CColorDialog&) { return kNoPlatformWindow; }
int RunPlatformFontDialog(CFontDialog&) { return kNoPlatformWindow; }
int RunPlatformFileDialog(CFileDialog&) { return kNoPlatformWindow; }

}  // namespace corvane
