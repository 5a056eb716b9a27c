/*
 * Builds, once, a table of the property pages in the library's action, action-list, cell and
 * surface sheets, and uses it to look up pages and show them. The table comes from constructing
 * each sheet with English resources and reading its pages in order. FindDialogPage and
 * DialogPageList read that cached table. ShowDialogPage takes an entry and builds the sheet the
 * entry names, filled from a source object or a default action. It then runs the sheet modally
 * while a dialog user brings the page to the front and passes the session to the caller's
 * callback.
 */
#include "DialogPages.h"

#include "dialogs/EditScript.h"

#include <cctype>
#include <memory>

#include "actions/ActionHotKey.h"
#include "actions/ActionInternet.h"
#include "actions/ActionMenu.h"
#include "actions/ActionRun.h"
#include "actions/ActionSound.h"
#include "actions/ActionSystem.h"
#include "actions/ActionText.h"
#include "dialogs/ActionEditing.h"
#include "dialogs/CellEditing.h"
#include "surface/HotCell.h"
#include "surface/Surface.h"
#include "system/AsciiCase.h"
#include "system/Resources.h"

namespace corvane::cli {

namespace {

// A default action of the kind the page edits.
std::unique_ptr<CAction> DefaultAction(unsigned templateId) {
  // Any template id not listed here yields null, and ShowDialogPage then hands that null action to
  // the sheet's SetSource.
  switch (templateId) {
    case IDD_EDIT_RUN: return std::make_unique<CActionRun>();
    case IDD_EDIT_INTERNET: return std::make_unique<CActionInternet>();
    case IDD_EDIT_KEY: return std::make_unique<CActionHotKey>();
    case IDD_EDIT_SOUND: return std::make_unique<CActionSound>();
    case IDD_EDIT_TEXT: return std::make_unique<CActionText>();
    case IDD_EDIT_MENU: return std::make_unique<CActionMenu>();
    case IDD_EDIT_SYSTEM: return std::make_unique<CActionSystem>();
    case IDD_EDIT_LOAD: {
      // The template-load form, as the load page builds it, with no layout.
      auto load = std::make_unique<CActionRun>();
      load->m_dwExtraType = 1;
      load->m_strApplication = "Tapdeck.exe";
      load->m_strApplicationPath = "/Load=";
      return load;
    }
    default: return nullptr;
  }
}

// Runs a built sheet with the page in front and lets look see it.
bool RunWithPageInFront(CPropertySheet& sheet, const DialogPageEntry& page,
                        const std::function<void(DialogSession&)>& look, std::string& error) {
  bool shown = false;
  // The callback runs while the sheet is modal. It selects the page only when the page is not
  // already active, so a failed selection records the session's last error and leaves shown false.
  ScopedDialogUser user([&](DialogSession& session) {
    if (session.ActivePage() != page.position && !session.SelectPage(page.position)) {
      error = "the page \"" + page.name + "\" did not come to the front: " + session.LastError().GetString();
      return;
    }
    shown = true;
    look(session);
  });
  // The result of DoModal is ignored: success depends only on whether the callback got the page to
  // the front.
  sheet.DoModal();
  // An empty error here means the callback never ran, so a general reason is set. A selection
  // error that is already set is kept.
  if (!shown && error.empty()) error = "the sheet did not open";
  return shown;
}

// The page's rows of one sheet, in the sheet's order, skipping pages that
// an earlier sheet already gave.
void AddRows(CPropertySheet& sheet, DialogSheet kind, std::vector<DialogPageEntry>& rows) {
  // Null pages are skipped but still counted, so position i stays the page's index within the
  // sheet.
  for (int i = 0; i < sheet.GetPageCount(); ++i) {
    const CPropertyPage* page = sheet.GetPage(i);
    if (!page) continue;
    const unsigned id = page->GetTemplateId();
    bool known = false;
    // The first sheet to give a template id keeps it. A page in both action sheets is therefore
    // listed once, as Action, at its position in the full sheet.
    for (const DialogPageEntry& row : rows) known = known || row.templateId == id;
    if (known) continue;
    const char* alias = EditScriptPageAlias(page);
    rows.push_back(
        {id, page->GetRuntimeClass()->m_lpszClassName, page->GetPageTitle().GetString(), kind, i, alias ? alias : ""});
  }
}

// The key of a name: lower case without blanks, "-" and "_".
std::string Key(const std::string& name) {
  // For example, "Hot Key" gives "hotkey" and "Cell_Select-Icon" gives "cellselecticon".
  std::string key;
  for (char c : name)
    if (c != ' ' && c != '-' && c != '_') key += AsciiLower(c);
  return key;
}

}  // namespace

const char* DialogSheetName(DialogSheet sheet) {
  switch (sheet) {
    case DialogSheet::Action: return "action sheet";
    case DialogSheet::ActionList: return "action sheet of an action list";
    case DialogSheet::Cell: return "cell sheet";
    case DialogSheet::Surface: return "surface sheet";
  }
  // This is reached only for a value outside the four enumerators.
  return "";
}

const std::vector<DialogPageEntry>& DialogPages() {
  // The lambda runs on the first call only, and the sheets it builds are destroyed once their rows
  // are read.
  static const std::vector<DialogPageEntry> pages = [] {
    // The names are the English ones, whatever language the command shows.
    const LANGID language = GetResourceLanguage();
    // The sheets take their tab titles from the resources, so English is set for the time they are
    // built and the caller's language is restored afterwards.
    SetResourceLanguage(LANG_ENGLISH_US);
    std::vector<DialogPageEntry> rows;
    ActionSheet full(ActionSheetKind::Full, -1);
    AddRows(full.Sheet(), DialogSheet::Action, rows);
    ActionSheet list(ActionSheetKind::List, -1);
    AddRows(list.Sheet(), DialogSheet::ActionList, rows);
    CellSheet cell(nullptr);
    AddRows(cell.Sheet(), DialogSheet::Cell, rows);
    SurfaceSheet surface(nullptr);
    AddRows(surface.Sheet(), DialogSheet::Surface, rows);
    SetResourceLanguage(language);
    return rows;
  }();
  return pages;
}

const DialogPageEntry* FindDialogPage(const std::string& name) {
  const std::string key = Key(name);
  // A name made only of blanks, "-" or "_" gives an empty key, which matches no page rather than a
  // page with an empty alias.
  if (key.empty()) return nullptr;
  for (const DialogPageEntry& page : DialogPages()) {
    // The id is compared as decimal text, so "127" matches but "0127" does not.
    if (key == std::to_string(page.templateId) || key == Key(page.className) || key == Key(page.name) ||
        (!page.alias.empty() && key == Key(page.alias)))
      return &page;
    // The class name without its "CEdit", "CPage" or "C" prefix and "Page"
    // (CEditKeyPage: "key"; CPageLayout: "layout"; CPageCellSelectIcon:
    // "cellselecticon").
    std::string bare = Key(page.className);
    // "cedit" and "cpage" are tried before "c", because "c" alone would strip only the first
    // letter. Only the first prefix that matches is removed.
    for (const char* prefix : {"cedit", "cpage", "c"})
      if (bare.rfind(prefix, 0) == 0) {
        bare = bare.substr(std::char_traits<char>::length(prefix));
        break;
      }
    const std::size_t at = bare.find("page");
    // Only the first "page" in the rest is erased.
    if (at != std::string::npos) bare.erase(at, 4);
    if (key == bare) return &page;
  }
  return nullptr;
}

std::string DialogPageList(const char* indent) {
  std::string list;
  for (const DialogPageEntry& page : DialogPages())
    list += std::string(indent) + std::to_string(page.templateId) + "  " + page.name + " (" + page.className + ", " +
            DialogSheetName(page.sheet) + ")\n";
  return list;
}

bool ShowDialogPage(const DialogPageEntry& page, CContainer* source, const std::function<void(DialogSession&)>& look,
                    std::string& error) {
  switch (page.sheet) {
    case DialogSheet::Action:
    case DialogSheet::ActionList: {
      // The fallback owns the default action so that it lives through the modal run. A given
      // source is not owned here.
      std::unique_ptr<CAction> fallback;
      CAction* action = dynamic_cast<CAction*>(source);
      // A source that is not an action is refused. Only a null source falls back to the default.
      if (source && !action) {
        error = "the page \"" + page.name + "\" shows actions";
        return false;
      }
      if (!action) {
        fallback = DefaultAction(page.templateId);
        action = fallback.get();
      }
      ActionSheet built(page.sheet == DialogSheet::ActionList ? ActionSheetKind::List : ActionSheetKind::Full, -1);
      built.SetSource(action);
      // The sheet opens on the page's position. RunWithPageInFront still checks it and selects it
      // if another page is active.
      built.Sheet().m_nStartPage = page.position;
      return RunWithPageInFront(built.Sheet(), page, look, error);
    }
    case DialogSheet::Cell: {
      auto* cell = dynamic_cast<CHotCell*>(source);
      if (!cell) {
        error = "the page \"" + page.name + "\" shows a cell of a surface";
        return false;
      }
      // The sheet edits the clone, which is deleted afterwards, so the source object keeps its
      // fields.
      std::unique_ptr<CHotCell> copy(static_cast<CHotCell*>(cell->Clone()));
      if (!copy) {
        error = "cannot copy the cell";
        return false;
      }
      CellSheet built(copy.get());
      built.Sheet().m_psh.nStartPage = static_cast<UINT>(page.position);
      return RunWithPageInFront(built.Sheet(), page, look, error);
    }
    case DialogSheet::Surface: {
      auto* surface = dynamic_cast<CSurface*>(source);
      if (!surface) {
        error = "the page \"" + page.name + "\" shows a surface";
        return false;
      }
      std::unique_ptr<CSurface> copy(static_cast<CSurface*>(surface->Clone()));
      if (!copy) {
        error = "cannot copy the surface";
        return false;
      }
      SurfaceSheet built(copy.get());
      built.Sheet().m_psh.nStartPage = static_cast<UINT>(page.position);
      return RunWithPageInFront(built.Sheet(), page, look, error);
    }
  }
  // This is reached only for a sheet value outside the enumerators.
  error = "unknown sheet";
  return false;
}

}  // namespace corvane::cli
