// The library's sheets and common dialogs in real windows on a Linux
// desktop, through the toolkit module (Toolkit.h).  The sheet runs as the
// dialog layer's own window (CPropertySheet::RunOwnWindow): its pages,
// controls, buttons and their behaviour are the layer's, as in a scripted
// run.  The toolkit's window only shows them and hands back what a person
// does, which goes the way a script's action goes (ClickControl, PasteText,
// ChooseEntry, the sheet's OnCommand, SetActivePage), after which every
// page's state is shown again; the toolkit sets only what differs.
//
// Without a display or the module every call answers kNoPlatformWindow, and
// the caller ends as it does with nobody to show it to.
#include "system/PlatformDialogs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "system/Resources.h"
#include "system/dialogs/CommonDialogs.h"
#include "system/dialogs/FileDialog.h"
#include "system/dialogs/ListView.h"
#include "system/dialogs/PropertySheet.h"
#include "system/dialogs/SheetPainter.h"
#include "system/dialogs/WindowPaint.h"
#include "system/gdi/Gdi.h"
#include "system/gdi/RasterSurface.h"
#include "system/posix/RasterPixels.h"
#include "system/posix/ToolkitModule.h"

namespace corvane {

namespace {

namespace tk = toolkit;

// Packs the COLORREF channels into the 0xRRGGBB form handed to the toolkit, e.g. RGB(0x12, 0x34,
// 0x56) gives 0x123456; FromRgb undoes it and drops anything above the low 24 bits.
std::uint32_t ToRgb(COLORREF color) {
  return (static_cast<std::uint32_t>(GetRValue(color)) << 16) | (static_cast<std::uint32_t>(GetGValue(color)) << 8) |
         GetBValue(color);
}

COLORREF FromRgb(std::uint32_t rgb) {
  return RGB(static_cast<BYTE>((rgb >> 16) & 0xFF), static_cast<BYTE>((rgb >> 8) & 0xFF), static_cast<BYTE>(rgb & 0xFF));
}

// Null when the CDC is not a raster surface, since CopyRasterPixels then fails.
std::shared_ptr<tk::Image> ImageOf(CDC* dc) {
  auto image = std::make_shared<tk::Image>();
  if (!CopyRasterPixels(dc, image->width, image->height, image->pixels)) return nullptr;
  return image;
}

// A bitmap of the library's resources, drawn as the sheet pictures draw it.
std::shared_ptr<const tk::Image> ResourceImage(UINT id) {
  // Kept for the whole process and keyed by resource id; a failed load is stored as null too, so
  // an id that cannot be drawn is not tried again.
  static std::map<UINT, std::shared_ptr<const tk::Image>> cache;
  if (auto found = cache.find(id); found != cache.end()) return found->second;
  std::shared_ptr<const tk::Image> image;
  const std::vector<BYTE> dib = LoadBitmapResourceDib(id);
  DibLayout layout;
  // The header, colour table and pixel data must all lie inside the loaded bytes before the bits
  // pointer is formed from their offsets.
  if (!dib.empty() && DescribeDib(dib.data(), dib.size(), layout) &&
      layout.headerSize + layout.colorTableSize + layout.imageSize <= dib.size()) {
    if (std::unique_ptr<CDC> dc = CreateRasterDC(layout.width, layout.height)) {
      const BYTE* bits = dib.data() + layout.headerSize + layout.colorTableSize;
      dc->SetDIBitsToDevice(0, 0, static_cast<DWORD>(layout.width), static_cast<DWORD>(layout.height), 0, 0, 0,
                            static_cast<UINT>(layout.height), bits, dib.data(), DIB_RGB_COLORS);
      image = ImageOf(dc.get());
    }
  }
  cache[id] = image;
  return image;
}

// The pixel rectangle becomes x, y, width, height; the kind passes by its numeric value, and
// WS_GROUP marks the start of a group.
tk::ControlSpec SpecOf(const ControlState& control, const CRect& pixels) {
  tk::ControlSpec spec;
  spec.id = control.id;
  spec.kind = static_cast<tk::Kind>(control.kind);
  spec.style = control.style;
  spec.rect = {pixels.left, pixels.top, pixels.Width(), pixels.Height()};
  spec.groupStart = (control.style & WS_GROUP) != 0;
  return spec;
}

// What one list view was last given: its icons are drawn again only when
// its image list, items or background change.
struct IconCache {
  // The list object, its change count, the background and a copy of the items' image indexes are
  // what the icons were last drawn for; icons holds one entry per item, null where there is none.
  const CImageList* list = nullptr;
  unsigned changes = 0;
  COLORREF background = 0;
  std::vector<int> images;
  std::vector<std::shared_ptr<const tk::Image>> icons;
};

class SheetController final : public tk::SheetEvents {
 public:
  // Holds references only, so the sheet and toolkit must outlive the controller; RunPlatformSheet
  // keeps it on its stack for the whole run.
  SheetController(CPropertySheet& sheet, tk::Toolkit& kit) : m_sheet(sheet), m_kit(kit) {}

  // Describes the sheet, makes the toolkit window, then runs the sheet's own loop with the
  // window's event loop inside it. If no window is made, kNoPlatformWindow comes back and the
  // sheet never runs.
  int Run() {
    tk::SheetSpec spec = Describe();
    m_window = m_kit.MakeSheet(spec, *this);
    if (!m_window) return kNoPlatformWindow;
    // The per-page records are sized before the run because ShowAll and the handlers index them by
    // page number; -1 makes the first comparison in ShowAll ask for a repaint.
    m_paintRequests.assign(static_cast<std::size_t>(m_sheet.GetPageCount()), -1);
    m_focus.assign(static_cast<std::size_t>(m_sheet.GetPageCount()), 0);
    m_icons.resize(static_cast<std::size_t>(m_sheet.GetPageCount()));
    const int result = m_sheet.RunOwnWindow([this] {
      ShowAll();
      m_window->Run();
    });
    m_window.reset();
    return result;
  }

  // Called when a tab is picked; returns whether the sheet's active page is the one asked for
  // after SetActivePage.
  bool SelectPage(int page) override {
    if (!m_sheet.IsRunning()) return false;
    if (page != m_sheet.GetActiveIndex()) m_sheet.SetActivePage(page);
    ShowAll();
    return m_sheet.GetActiveIndex() == page;
  }

  // Page -1 stands for the sheet's own buttons, which reach the sheet's OnCommand as BN_CLICKED
  // with the control as lParam; page controls go through ClickControl. A click on a disabled,
  // hidden or unknown control only redraws.
  void Clicked(int page, int control) override {
    if (ControlState* c = Usable(page, control)) {
      if (page < 0)
        m_sheet.OnCommand(MAKEWPARAM(static_cast<WORD>(c->id), BN_CLICKED), reinterpret_cast<LPARAM>(c));
      else
        ClickControl(c);
    }
    ShowAll();
  }

  void TextChanged(int page, int control, const std::string& text) override {
    ControlState* c = Usable(page, control);
    // Only edit boxes take text, and text equal to what the control already holds is not pasted
    // again.
    if (c && c->kind == DialogControlKind::Edit && c->text != text.c_str()) PasteText(c, text.c_str());
    ShowAll();
  }

  void Selected(int page, int control, int index) override {
    ControlState* c = Usable(page, control);
    // The index must name an existing item and differ from the current one: with three items, 3 or
    // the current curSel is ignored.
    if (c && index >= 0 && index < static_cast<int>(c->items.size()) && index != c->curSel) ChooseEntry(c, index);
    ShowAll();
  }

  void CloseRequested() override {
    // Closing the window acts like pressing Cancel; the sheet's own handling decides whether the
    // run ends.
    if (m_sheet.IsRunning()) m_sheet.OnCommand(MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ShowAll();
  }

  // False when the page is unknown, has no window yet or handles no WM_PAINT, or when no raster DC
  // can be made.
  bool Paint(int page, std::uint32_t background, tk::Image& image) override {
    CPropertyPage* model = m_sheet.GetPage(page);
    if (!model || !model->GetSafeHwnd() || !model->HandlesMessage(WM_PAINT)) return false;
    const tk::PageSpec& spec = m_pageSpecs[static_cast<std::size_t>(page)];
    // The canvas is sized from the page spec made by Describe and filled with the toolkit's
    // background first, so areas the page leaves unpainted match the window.
    std::unique_ptr<CDC> dc = CreateRasterDC(spec.width, spec.height);
    if (!dc) return false;
    const CRect all(0, 0, spec.width, spec.height);
    dc->FillSolidRect(&all, FromRgb(background));
    {
      ScopedPaintSurface surface(dc.get());
      PaintWindow(model);
    }
    return CopyRasterPixels(dc.get(), image.width, image.height, image.pixels);
  }

  bool Ended() const override { return !m_sheet.IsRunning(); }

 private:
  // Where everything goes, from the templates: the pages' controls at their
  // dialog-unit positions converted with each template font's base units,
  // as the sheet pictures place them.
  tk::SheetSpec Describe() {
    // Each page with a template gets its size and controls in pixels through that page's
    // MapDialogRect; a page without one gets only its title and paint flag.
    tk::SheetSpec spec;
    spec.caption = m_sheet.GetTitle().GetString();
    const DialogResource* first = nullptr;
    for (int i = 0; i < m_sheet.GetPageCount(); ++i) {
      CPropertyPage* page = m_sheet.GetPage(i);
      const DialogResource* resource = page->GetTemplate();
      // The first page that has a template supplies the font for the whole sheet.
      if (!first) first = resource;
      tk::PageSpec pageSpec;
      pageSpec.title = page->GetPageTitle().GetString();
      pageSpec.paints = page->HandlesMessage(WM_PAINT);
      if (resource) {
        CRect size(0, 0, resource->cx, resource->cy);
        page->MapDialogRect(&size);
        pageSpec.width = size.Width();
        pageSpec.height = size.Height();
        for (std::size_t n = 0; n < resource->count; ++n) {
          const DialogItemResource& item = resource->items[n];
          ControlState state;
          state.id = item.id;
          state.kind = item.kind;
          state.style = item.style;
          // Template rectangles are position plus size in dialog units: x 7 with cx 50 becomes
          // left 7, right 57 before mapping.
          CRect r(item.x, item.y, item.x + item.cx, item.y + item.cy);
          page->MapDialogRect(&r);
          pageSpec.controls.push_back(SpecOf(state, r));
        }
      }
      spec.pages.push_back(std::move(pageSpec));
    }
    // The sheet's buttons are made with the run; their order is fixed.
    for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW}) {
      if (id == ID_APPLY_NOW && (m_sheet.m_psh.dwFlags & PSH_NOAPPLYNOW)) continue;
      tk::ControlSpec button;
      button.id = id;
      button.kind = id == IDOK ? tk::Kind::DefPushButton : tk::Kind::PushButton;
      spec.buttons.push_back(button);
    }
    const LOGFONT font = DialogPictureFont(first);
    spec.fontFamily = font.lfFaceName;
    // The pixel size is lfHeight's magnitude, so -13 and 13 both give 13.
    spec.fontPixels = static_cast<int>(font.lfHeight < 0 ? -font.lfHeight : font.lfHeight);
    spec.owner = reinterpret_cast<std::uintptr_t>(GetPlatformOwnerWindow());
    m_pageSpecs = spec.pages;
    return spec;
  }

  // The control argument is an index into Controls(), not a control id. Null when the sheet has
  // ended, the window is not made, the index is out of range, or the control is disabled or
  // hidden.
  ControlState* Usable(int page, int control) {
    if (!m_sheet.IsRunning()) return nullptr;
    CWnd* window = page < 0 ? static_cast<CWnd*>(&m_sheet) : m_sheet.GetPage(page);
    if (!window || !window->GetSafeHwnd()) return nullptr;
    const auto& controls = window->Controls();
    if (control < 0 || control >= static_cast<int>(controls.size())) return nullptr;
    ControlState* c = controls[static_cast<std::size_t>(control)].get();
    return c->enabled && c->visible ? c : nullptr;
  }

  tk::ControlShown Shown(const ControlState& c, IconCache* icons, bool focus) {
    tk::ControlShown shown;
    shown.text = c.text.GetString();
    shown.enabled = c.enabled;
    shown.visible = c.visible;
    shown.focus = focus;
    shown.check = c.check;
    for (const CString& item : c.items) shown.items.emplace_back(item.GetString());
    shown.selection = c.curSel;
    shown.limit = c.limit;
    // 0xFFFFFFFF marks no swatch, and pictures never get one.
    if (c.kind != DialogControlKind::Picture && c.swatch != 0xFFFFFFFF) shown.swatch = ToRgb(c.swatch);
    if (c.imageId) shown.image = ResourceImage(c.imageId);
    // Icons are made only for list views given a cache slot; the sheet's buttons pass none.
    if (c.kind == DialogControlKind::ListView && icons) shown.icons = Icons(c, *icons);
    return shown;
  }

  // Each item's icon drawn over the list's background at the image list's
  // size, as the list shows it.
  std::vector<std::shared_ptr<const tk::Image>> Icons(const ControlState& c, IconCache& cache) {
    // An image list that is not created counts as none, and an unset background (0xFFFFFFFF) draws
    // as white.
    const CImageList* list = c.imageList && c.imageList->IsCreated() ? c.imageList : nullptr;
    const COLORREF background = c.bkColor == 0xFFFFFFFF ? RGB(255, 255, 255) : c.bkColor;
    const unsigned changes = list ? list->GetChangeCount() : 0;
    // The previous icons are reused when list, change count, background and image indexes all
    // match and there is one icon per item.
    if (cache.list == list && cache.changes == changes && cache.background == background && cache.images == c.itemImages &&
        cache.icons.size() == c.items.size())
      return cache.icons;
    cache = IconCache{list, changes, background, c.itemImages, {}};
    // Within one redraw each image index is drawn once and shared: items with images {2, 2, 5}
    // make two drawings.
    std::map<int, std::shared_ptr<const tk::Image>> drawn;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      // Items past the end of itemImages, or with an index outside the list, get a null icon.
      const int index = i < c.itemImages.size() ? c.itemImages[i] : -1;
      std::shared_ptr<const tk::Image> icon;
      if (list && index >= 0 && index < list->GetImageCount()) {
        if (auto found = drawn.find(index); found != drawn.end()) {
          icon = found->second;
        } else {
          const CSize size = list->GetImageSize();
          if (std::unique_ptr<CDC> dc = CreateRasterDC(size.cx, size.cy)) {
            const CRect all(0, 0, size.cx, size.cy);
            dc->FillSolidRect(&all, background);
            list->Draw(dc.get(), index, CPoint(0, 0), 0);
            icon = ImageOf(dc.get());
          }
          // A failed drawing is recorded too, so later items with that index do not retry it.
          drawn[index] = icon;
        }
      }
      cache.icons.push_back(icon);
    }
    return cache.icons;
  }

  // Sends each page's state, then the sheet buttons as page -1, and brings the active page to the
  // front while the run lasts; m_showing makes a call arriving during a show return at once.
  void ShowAll() {
    if (!m_window || m_showing) return;
    m_showing = true;
    const int active = m_sheet.GetActiveIndex();
    for (int i = 0; i < m_sheet.GetPageCount(); ++i) {
      CPropertyPage* page = m_sheet.GetPage(i);
      if (!page->GetSafeHwnd()) continue;
      const auto index = static_cast<std::size_t>(i);
      // A failed check puts the focus on its control.
      const int focus = page->GetFocusId();
      // Focus is handed over only on the active page, and only when its id is non-zero and differs
      // from the last one recorded: if GetFocusId gives 1001 on two shows in a row, focus moves
      // there on the first only.
      const bool newFocus = i == active && focus != 0 && focus != m_focus[index];
      if (i == active) m_focus[index] = focus;
      std::vector<tk::ControlShown> shown;
      auto& icons = m_icons[index];
      icons.resize(page->Controls().size());
      for (std::size_t n = 0; n < page->Controls().size(); ++n) {
        const ControlState& c = *page->Controls()[n];
        shown.push_back(Shown(c, &icons[n], newFocus && c.id == focus));
      }
      // The page is asked to repaint only when its paint request count has moved since the last
      // show.
      const bool repaint = page->GetPaintRequests() != m_paintRequests[index];
      m_paintRequests[index] = page->GetPaintRequests();
      m_window->Show(i, shown, repaint);
    }
    std::vector<tk::ControlShown> buttons;
    for (const auto& c : m_sheet.Controls()) buttons.push_back(Shown(*c, nullptr, false));
    m_window->Show(-1, buttons, false);
    if (m_sheet.IsRunning() && active >= 0) m_window->SetFrontPage(active);
    m_showing = false;
  }

  CPropertySheet& m_sheet;
  tk::Toolkit& m_kit;
  std::unique_ptr<tk::SheetWindow> m_window;
  std::vector<tk::PageSpec> m_pageSpecs;
  std::vector<int> m_paintRequests;
  std::vector<int> m_focus;
  std::vector<std::vector<IconCache>> m_icons;
  bool m_showing = false;
};

// "*.exe" as a pattern that takes any letter case ("*.[eE][xX][eE]"): files
// on Linux do not keep the case Windows names gave them.
std::string AnyCase(const std::string& pattern) {
  // Each letter becomes a bracket pair of its lower and upper case; anything else, such as *, ? or
  // ., is copied unchanged.
  std::string out;
  for (char c : pattern) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      out += '[';
      out += static_cast<char>(std::tolower(u));
      out += static_cast<char>(std::toupper(u));
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool CanShowPlatformWindows() { return GetToolkit() != nullptr; }

int RunPlatformSheet(CPropertySheet& sheet) {
  tk::Toolkit* kit = GetToolkit();
  if (!kit) return kNoPlatformWindow;
  SheetController controller(sheet, *kit);
  return controller.Run();
}

// The colour goes in and comes back through color and is stored only on confirmation; confirmed,
// cancelled and any other answer become IDOK, IDCANCEL and kNoPlatformWindow.
int RunPlatformColorDialog(CColorDialog& dialog) {
  tk::Toolkit* kit = GetToolkit();
  if (!kit) return kNoPlatformWindow;
  std::uint32_t color = ToRgb(dialog.GetColor());
  const int answer = kit->ChooseColor(color);
  if (answer == tk::kConfirmed) dialog.SetChosenColor(FromRgb(color));
  return answer == tk::kConfirmed ? IDOK : answer == tk::kCancelled ? IDCANCEL : kNoPlatformWindow;
}

int RunPlatformFontDialog(CFontDialog& dialog) {
  tk::Toolkit* kit = GetToolkit();
  if (!kit) return kNoPlatformWindow;
  // The chooser starts from the dialog's LOGFONT: height as a positive pixel size, a weight of 0
  // or less as 400.
  const LOGFONT& initial = dialog.m_lf;
  tk::FontChoice font;
  font.face = initial.lfFaceName;
  font.pixels = static_cast<int>(initial.lfHeight < 0 ? -initial.lfHeight : initial.lfHeight);
  font.weight = initial.lfWeight > 0 ? static_cast<int>(initial.lfWeight) : 400;
  font.italic = initial.lfItalic != 0;
  font.underline = initial.lfUnderline != 0;
  font.strikeOut = initial.lfStrikeOut != 0;
  font.effects = (dialog.m_cf.Flags & CF_EFFECTS) != 0;
  font.color = ToRgb(dialog.m_cf.rgbColors);
  const int answer = kit->ChooseFont(font);
  if (answer != tk::kConfirmed) return answer == tk::kCancelled ? IDCANCEL : kNoPlatformWindow;
  // The result starts as a copy of the initial font, so fields the chooser does not return keep
  // their values.
  LOGFONT chosen = initial;
  std::snprintf(chosen.lfFaceName, sizeof chosen.lfFaceName, "%s", font.face.c_str());
  // A negative height asks for character height; a size below 1 becomes 1, so 0 gives -1.
  chosen.lfHeight = -std::max(1, font.pixels);
  chosen.lfWidth = 0;
  chosen.lfWeight = font.weight;
  chosen.lfItalic = font.italic ? 1 : 0;
  chosen.lfUnderline = font.underline ? 1 : 0;
  chosen.lfStrikeOut = font.strikeOut ? 1 : 0;
  dialog.SetChosenFont(chosen, FromRgb(font.color));
  return IDOK;
}

int RunPlatformFileDialog(CFileDialog& dialog) {
  tk::Toolkit* kit = GetToolkit();
  if (!kit) return kNoPlatformWindow;
  tk::FileChoice file;
  file.open = dialog.IsOpenDialog() != FALSE;
  bool everything = false;
  // Each pattern list is split on ';': "*.bmp;*.*" becomes "*.[bB][mM][pP];*" and marks that an
  // all-files pattern exists. Empty pieces, as from ";;" or a trailing ';', are dropped.
  for (const auto& [description, patterns] : dialog.GetFilterPairs()) {
    tk::FileFilter filter{description.GetString(), std::string()};
    std::string all = patterns.GetString();
    for (std::size_t start = 0; start <= all.size();) {
      std::size_t end = all.find(';', start);
      if (end == std::string::npos) end = all.size();
      const std::string one = all.substr(start, end - start);
      if (one == "*.*" || one == "*") everything = true;
      if (!one.empty()) filter.patterns += (filter.patterns.empty() ? "" : ";") + (one == "*.*" ? "*" : AnyCase(one));
      start = end + 1;
    }
    file.filters.push_back(std::move(filter));
  }
  // Programs and documents here seldom carry Windows' extensions: the
  // chooser always offers every file too.
  if (!everything && !file.filters.empty()) file.filters.push_back({"*", "*"});
  std::string initial = dialog.GetInitialFileName().GetString();
  // Backslashes become slashes and the last slash splits folder from name: "docs\a.txt" gives
  // folder "docs" and name "a.txt", "/a.txt" gives folder "/", a bare name gives no folder.
  std::replace(initial.begin(), initial.end(), '\\', '/');
  const std::size_t slash = initial.rfind('/');
  if (slash != std::string::npos) {
    file.initialFolder = slash == 0 ? "/" : initial.substr(0, slash);
    file.initialName = initial.substr(slash + 1);
  } else {
    file.initialName = initial;
  }
  const int answer = kit->ChooseFile(file);
  if (answer == tk::kConfirmed) {
    // A file that exists is the one chosen, with or without an extension
    // (programs here have none).
    struct stat info {};
    // Only a regular file counts as existing; a directory, or a path stat cannot reach, is passed
    // as not existing.
    const bool exists = ::stat(file.path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    dialog.SetChosenPath(file.path.c_str(), exists);
  }
  return answer == tk::kConfirmed ? IDOK : answer == tk::kCancelled ? IDCANCEL : kNoPlatformWindow;
}

}  // namespace corvane
