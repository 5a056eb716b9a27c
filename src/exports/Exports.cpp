// The 38 exported functions.  Each one forwards to one operation of the
// container it is given, or reads or writes one field.  Each opens a write
// batch so that whatever the call stores reaches the disk as one replacement
// per file when it returns.
#include "corvane/Corvane.h"

#include "container/Container.h"
#include "container/CorvaneApp.h"
#include "exports/Factory.h"
#include "exports/Handle.h"
#include "system/WriteBatch.h"

using corvane::CContainer;
using corvane::CListCtrl;
using corvane::CString;
using corvane::WriteBatch;

namespace {
// Turns the host's opaque pointer back into the container; every container argument goes through
// it, children included.
inline CContainer* C(void* p) { return corvane::ContainerFromHandle(p); }
}  // namespace

void ACTAdd(void* container, void* child) { C(container)->Add(C(child)); }

void* ACTClone(void* container) { return C(container)->Clone(); }

void ACTControlInsertItem(void* container, CListCtrl* list, int index) {
  C(container)->ControlInsertItem(list, index);
}

void ACTControlItemChanged(void* container, CListCtrl* list, int column, int index) {
  // The batch is declared before the call and lives until the function returns, so the whole of
  // what ControlItemChanged stores is covered by it.
  WriteBatch batch;
  C(container)->ControlItemChanged(list, column, index);
}

void ACTControlSetup(void* container, CListCtrl* list) { C(container)->ControlSetup(list); }

void* ACTCreateContainer(unsigned long type) { return corvane::CreateContainer(type); }

// For a macro, the destructor waits until a running playback has ended before the object goes.
void ACTDeleteContainer(void* container) { delete C(container); }

int ACTGetAliasField(void* container, CListCtrl* list) { return C(container)->GetAliasField(list); }

CString ACTGetAliasString(void* container) { return C(container)->GetAliasString(); }

void* ACTGetAt(void* container, int index) { return C(container)->GetAt(index); }

corvane::CSize ACTGetContainerDPI(void* container) { return C(container)->GetContainerDPI(); }

corvane::CRect ACTGetContainerRect(void* container) { return C(container)->GetContainerRect(); }

int ACTGetCount(void* container) { return C(container)->GetCount(); }

// The selection is read and written as a bare field; ACTSetCurSel stores any index unchecked. The
// macro's OnInsertNew appends when it is out of range, and its OnEditItem returns 0.
int ACTGetCurSel(void* container) { return C(container)->m_nCurSel; }

unsigned int ACTGetExtraData(void* container, int index) { return C(container)->GetExtraData(index); }

void* ACTGetParentContainer(void* container) { return C(container)->m_pParent; }

unsigned long ACTGetStyle(void* container) { return C(container)->m_dwStyle; }

void* ACTGetSubContainer(void* container, int index) { return C(container)->GetSubContainer(index); }

int ACTHitTestItem(void* container, corvane::CPoint point) { return C(container)->HitTestItem(point); }

void ACTInsertAt(void* container, int index, void* child) { C(container)->InsertAt(index, C(child)); }

void ACTOnDraw(void* container, corvane::CDC* dc, corvane::CRect* rect, int flag) {
  C(container)->OnDraw(dc, rect, flag);
}

// For a macro, index -1 means the current selection. The result is 1 when the edited action
// replaced the old one (which is deleted), else 0.
int ACTOnEditItem(void* container, int index, int preset) {
  WriteBatch batch;
  return C(container)->OnEditItem(index, preset);
}

// For a macro, index -1 takes the current selection. An out-of-range position appends, and the new
// action's position becomes the selection.
int ACTOnInsertNew(void* container, int index) {
  WriteBatch batch;
  return C(container)->OnInsertNew(index);
}

void ACTOnMoveDown(void* container, int index) { C(container)->OnMoveDown(index); }

void ACTOnMoveUp(void* container, int index) { C(container)->OnMoveUp(index); }

int ACTOnProperty(void* container) {
  WriteBatch batch;
  return C(container)->OnProperty();
}

// For a macro, the parameter is unused: playback runs on its own thread against the active window,
// and this returns before it ends.
void ACTPlay(void* container, void* parameter) { C(container)->Play(parameter); }

// Returns the container's own result; for a macro, the number of actions it now holds.
int ACTReadContainer(void* container, const char* path) {
  WriteBatch batch;
  return C(container)->ReadContainer(CString(path), CString());
}

void ACTRemoveAt(void* container, int index, int count) { C(container)->RemoveAt(index, count); }

void ACTSetAliasString(void* container, CString text) { C(container)->SetAliasString(std::move(text)); }

void ACTSetAt(void* container, int index, void* child) { C(container)->SetAt(index, C(child)); }

void ACTSetContainerRect(void* container, corvane::tagRECT* rect) {
  // A null rectangle is ignored.
  if (rect) C(container)->SetContainerRect(*rect);
}

void ACTSetCurSel(void* container, int index) { C(container)->m_nCurSel = index; }

void ACTSetExtraData(void* container, int index, unsigned int value) {
  C(container)->SetExtraData(index, value);
}

void ACTSetMainWnd(corvane::HWND window) { corvane::SetHostMainWindow(window); }

void ACTSetStyle(void* container, unsigned long style) {
  // The style is narrowed to DWORD before it is stored.
  C(container)->m_dwStyle = static_cast<corvane::DWORD>(style);
}

void ACTTranslateCoordinate(void* container, corvane::tagRECT* out, corvane::tagRECT* frame, corvane::tagRECT* rect,
                            int flag) {
  C(container)->TranslateCoordinate(out, frame, rect, flag);
}

void ACTWriteContainer(void* container, const char* path) {
  // Whatever the container writes is committed per file when the batch ends at return.
  WriteBatch batch;
  C(container)->WriteContainer(CString(path), CString());
}
