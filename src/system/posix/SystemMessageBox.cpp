// The library's message boxes in a real window when a display is there (the
// toolkit module's message dialog); 0 without one, and the caller prints the
// message.
#include "system/SystemMessageBox.h"

#include "system/posix/ToolkitModule.h"

namespace corvane {

int ShowSystemMessageBox(const char* caption, const char* text, UINT type) {
  toolkit::Toolkit* kit = GetToolkit();
  return kit ? kit->MessageBox(caption ? caption : "", text ? text : "", type) : 0;
}

}  // namespace corvane
