// The macros' editing hooks: a macro opens the action sheet to build an
// action.  They live with the sheet so that the macros stay below the
// dialogs that edit them.
#include "dialogs/ActionEditing.h"
#include "macros/ActList.h"
#include "macros/MacroAction.h"

namespace corvane {

CAction* CMacroAction::EditAction(CAction* action, int preset) { return EditActionInSheet(action, preset); }

CAction* CActList::EditListAction(CAction* action) { return EditListActionInSheet(action); }

}  // namespace corvane
