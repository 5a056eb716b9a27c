// The pages that corvane dialog can draw: one row per page of the library's
// sheets, read from the library's own sheet builders (the action sheet in
// its two arrangements, the cell's and the surface's sheets), so the
// command shows the pages the library shows, in the same order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "system/dialogs/DialogUser.h"

namespace corvane {
class CContainer;
}

namespace corvane::cli {

enum class DialogSheet {
  Action,      // the seven-page action sheet with its Default button
  ActionList,  // the five-page action sheet of an action list
  Cell,        // a hot cell's sheet
  Surface,     // the surface's sheet
};

struct DialogPageEntry {
  unsigned templateId;
  std::string className;  // the page's class, e.g. "CEditKeyPage"
  std::string name;       // its English tab title, e.g. "Hot Key"
  DialogSheet sheet;      // the first sheet that holds it
  int position;           // its position in that sheet
  std::string alias;      // the other name edit scripts know it by, or empty
};

// "action sheet", "cell sheet", ... for help texts and errors.
const char* DialogSheetName(DialogSheet sheet);

const std::vector<DialogPageEntry>& DialogPages();

// The page named by its template id, its class name or its English title
// (letter case, blanks and "-" or "_" do not matter); null when none.
const DialogPageEntry* FindDialogPage(const std::string& name);

// "127  Hot Key (CEditKeyPage, action sheet)", one line per page, for help
// and errors.
std::string DialogPageList(const char* indent);

// Runs the sheet that holds the page, with the page in front, and calls
// look while the sheet is shown; the sheet is cancelled afterwards.  The
// page is filled from source: an action for the action sheets (null: a
// default action of the page's kind), a hot cell for the cell sheet, a
// surface for the surface sheet.  The cell and surface sheets work on a
// copy, as their editing does.  False (with error set) when the sheet did
// not run or the source does not suit the page.
bool ShowDialogPage(const DialogPageEntry& page, CContainer* source, const std::function<void(DialogSession&)>& look,
                    std::string& error);

}  // namespace corvane::cli
