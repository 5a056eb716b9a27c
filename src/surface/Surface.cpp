/*
 * Manages a tablet surface: a fixed table of function-key cells, the tablet frame and its inner
 * working rectangle, a background bitmap, and the default font and colours the cells fall back to.
 * With a file name it reads and writes a "Template" section and one "FKey.NN" section per cell;
 * with an empty name it takes its layout from the tablet driver and saves its cells to the
 * registry. Drawing runs through OnDraw, which selects pens and brushes and calls DrawLayer for
 * six layers in order. The background bitmap can be rendered once into a cached device bitmap,
 * which is dropped whenever the bitmap or the file read changes.
 */
#include "surface/Surface.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "container/ProfileSections.h"
#include "container/ProfileValue.h"
#include "corvane/ListCtrl.h"
#include "system/Profile.h"
#include "system/Resources.h"
#include "system/TabletDriver.h"

namespace corvane {

namespace {
CString CellSection(int index) {
  char name[32];
  // Sections are numbered from 1 with at least two digits: index 0 gives "FKey.01" and index 11
  // gives "FKey.12".
  std::snprintf(name, sizeof name, "FKey.%02d", index + 1);
  return CString(name);
}

// Counts from files and the driver beyond the slot table are cut to it.
int ClampCount(long long count) { return static_cast<int>(std::clamp<long long>(count, 0, kSurfaceCellSlots)); }

CString TrimmedText(const CString& text) {
  // Trailing line ends and blanks are cut from a value read from the file.
  std::string value = text.str();
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' ' ||
                            value.back() == '\t'))
    value.pop_back();
  return CString(value);
}
}  // namespace

CSurface::CSurface() {
  m_dwStyle = kSurfaceDefaultStyle;
  // The default label font is 9 high until a file's DefaultFont replaces it.
  m_lfDefault.lfHeight = 9;
}

CSurface::CSurface(const CSurface& source)
    : CContainer(source),
      m_strBaseFolder(source.m_strBaseFolder),
      m_lfDefault(source.m_lfDefault),
      m_crDefaultText(source.m_crDefaultText),
      m_rcSurface(source.m_rcSurface),
      m_rcInner(source.m_rcInner),
      m_rcBitmapArea(source.m_rcBitmapArea),
      m_nResolution(source.m_nResolution),
      m_crFrame(source.m_crFrame),
      m_crInnerFrame(source.m_crInnerFrame),
      m_crCell(source.m_crCell),
      m_crSelectedCell(source.m_crSelectedCell),
      m_crBackground(source.m_crBackground),
      m_nCellCount(source.m_nCellCount) {
  // The background is loaded again from the same path rather than shared, because each surface
  // frees its own block. The base folder is copied before this so a relative path resolves the
  // same way.
  SetBackgroundBitmap(source.m_strBitmapFile, nullptr);
  for (int i = 0; i < m_nCellCount; ++i) {
    CHotCell* cell = source.m_apCells[i];
    // A slot that is empty in the source, or whose clone fails, stays empty in the copy.
    if (!cell) continue;
    auto* copy = static_cast<CHotCell*>(cell->Clone());
    if (!copy) continue;
    // The clone's font and colour fall back to this surface, not to the source surface.
    copy->m_pParent = this;
    m_apCells[i] = copy;
  }
}

CSurface::~CSurface() {
  // Every slot is freed, not just those below m_nCellCount, because a read with a smaller Count
  // leaves cells in the higher slots.
  for (CHotCell*& cell : m_apCells) {
    delete cell;
    cell = nullptr;
  }
  FreeBitmapBlock(m_hBitmapBlock);
  m_hBitmapBlock = nullptr;
  DropBackgroundCache();
}

void CSurface::DropBackgroundCache() {
  delete m_pBackgroundCache;
  m_pBackgroundCache = nullptr;
}

CRect CSurface::GetContainerRect() { return m_rcSurface; }
LOGFONT* CSurface::GetLogFont() { return &m_lfDefault; }
COLORREF CSurface::GetTextColor() { return m_crDefaultText; }
CContainer* CSurface::Clone() { return new (std::nothrow) CSurface(*this); }
CContainer* CSurface::GetSubContainer(int index) { return GetCell(index, FALSE); }
int CSurface::GetCount() { return m_nCellCount; }
CSize CSurface::GetContainerDPI() { return CSize(m_nResolution, m_nResolution); }

CHotCell* CSurface::GetCell(int index, BOOL replace) {
  // An index of -1 (or any negative index) means the selected cell; with no selection, null is
  // returned.
  if (index < 0) index = m_nCurSel;
  if (index < 0 || index >= kSurfaceCellSlots) return nullptr;
  CHotCell*& slot = m_apCells[index];
  // Replacing drops the old cell, so the new one keeps nothing of a previous read.
  if (replace && slot) {
    delete slot;
    slot = nullptr;
  }
  // An empty slot is filled on demand even without replace. The new cell takes the base folder
  // only here, when it is made.
  if (!slot) {
    slot = new (std::nothrow) CHotCell(index);
    if (!slot) return nullptr;
    slot->m_pParent = this;
    slot->m_strBaseFolder = m_strBaseFolder;
  }
  return slot;
}

void CSurface::SetBackgroundBitmap(const CString& path, HBITMAPBLOCK block) {
  // The cache holds the old picture, so it goes whatever the new bitmap is.
  DropBackgroundCache();
  m_strBitmapFile = path;
  // A block passed in becomes the surface's to free; passing the current block again does not free
  // it.
  if (block != m_hBitmapBlock) FreeBitmapBlock(m_hBitmapBlock);
  m_hBitmapBlock = block;
  // Without a block, a non-empty path is loaded from the file; a failed load leaves no bitmap.
  if (!block && !path.IsEmpty()) m_hBitmapBlock = LoadBmpFile(ResolveBesideFolder(path, m_strBaseFolder));
}

int CSurface::LoadLayoutFromDriver() {
  auto layout = std::make_unique<TabletLayout>();
  // Returns 0 and leaves the surface as it was when the driver gives no layout.
  if (!QueryTabletLayout(*layout)) return 0;
  const CFunctionKeyTable& table = layout->keys;
  m_rcSurface = CRect(0, 0, table.Width(), table.Height());
  m_nResolution = layout->nResolution;
  m_nCellCount = ClampCount(table.KeyCount());
  // The inner rectangle is the frame less the driver's margins: a width of 4000 with left and
  // right margins of 300 gives x from 300 to 3700.
  m_rcInner = CRect(table.MarginLeft(), table.MarginTop(), table.Width() - table.MarginRight(),
                    table.Height() - table.MarginBottom());
  m_rcBitmapArea = (m_dwStyle & SURFACE_BITMAP_IN_WORKING_AREA) ? m_rcInner : m_rcSurface;
  for (int i = 0; i < m_nCellCount; ++i) {
    // Every cell below the count is made afresh and loaded from the driver.
    CHotCell* cell = GetCell(i, TRUE);
    if (cell) cell->LoadFromRegistry();
  }
  return 1;
}

int CSurface::ReadContainer(const CString& file, const CString&) {
  DropBackgroundCache();
  // An empty file name means the driver's layout; the section argument is ignored either way.
  if (file.IsEmpty()) return LoadLayoutFromDriver();
  // The folder is set before the bitmap and the cells are read, since both resolve relative paths
  // against it.
  m_strBaseFolder = FolderOfFile(file);
  const char* const section = "Template";

  // "Dimention" is the key name the files use; an empty value gives 0 for both sizes and so keeps
  // the frame.
  char* cursor = ReadProfileValue(file, section, "Dimention");
  const int width = NextInt(&cursor, ',');
  const int height = NextInt(&cursor, ',');
  // A frame of no size (or of a negative one) leaves the frame as it was.
  if (width > 0 && height > 0) m_rcSurface = CRect(0, 0, width, height);
  // Without the key, the resolution is 500.
  m_nResolution = static_cast<int>(GetPrivateProfileIntA(section, "Resolution", 500, file));
  m_nCellCount = ClampCount(static_cast<int>(GetPrivateProfileIntA(section, "Count", 0, file)));
  m_dwStyle = GetPrivateProfileIntA(section, "Style", static_cast<INT>(kSurfaceDefaultStyle), file);
  CString bitmap;
  ReadProfileString(bitmap, file, section, "BkgndBmp", "");
  SetBackgroundBitmap(TrimmedText(bitmap), nullptr);
  cursor = ReadProfileValue(file, section, "BkgndBmpContainer");
  // Without the key, the bitmap area keeps its previous value.
  if (*cursor) ReadRect(&cursor, &m_rcBitmapArea, ',');
  cursor = ReadProfileValue(file, section, "InnerRectangle");
  if (*cursor) {
    ReadRect(&cursor, &m_rcInner, ',');
  } else {
    auto layout = std::make_unique<TabletLayout>();
    if (QueryTabletLayout(*layout)) {
      const CFunctionKeyTable& table = layout->keys;
      m_rcInner = CRect(table.MarginLeft(), table.MarginTop(), table.Width() - table.MarginRight(),
                        table.Height() - table.MarginBottom());
    } else {
      // Without the key or a driver layout, the inner rectangle lies 333 units inside each edge: a
      // 4000x3000 frame gives (333,333)-(3667,2667).
      m_rcInner = CRect(333, 333, m_rcSurface.right - 333, m_rcSurface.bottom - 333);
    }
  }
  cursor = ReadProfileValue(file, section, "DefaultFont");
  // An empty value keeps the current default font.
  if (*cursor) ReadLogFont(&cursor, &m_lfDefault, ',');
  cursor = ReadProfileValue(file, section, "DefaultTextColor");
  m_crDefaultText = ReadColor(&cursor, ',');

  for (int i = 0; i < m_nCellCount; ++i) {
    CHotCell* cell = GetCell(i, TRUE);
    // Each fresh cell gets this surface's base folder from GetCell before it reads its section.
    if (cell) cell->ReadContainer(file, CellSection(i));
  }
  return 1;
}

void CSurface::SaveCellsToRegistry() {
  for (int i = 0; i < m_nCellCount; ++i) {
    // GetCell without replace also makes a cell for an empty slot, so every slot below the count
    // is saved.
    CHotCell* cell = GetCell(i, FALSE);
    if (cell) cell->SaveToRegistry();
  }
}

void CSurface::WriteContainer(const CString& file, const CString&) {
  if (file.IsEmpty()) {
    // An empty file name sends the cells to the registry and writes nothing about the surface
    // itself.
    SaveCellsToRegistry();
    return;
  }
  const char* const section = "Template";
  std::snprintf(g_profileBuffer, sizeof g_profileBuffer, kSizeFormat, m_rcSurface.Width(), m_rcSurface.Height());
  WritePrivateProfileStringA(section, "Dimention", g_profileBuffer, file);
  WritePrivateProfileStringA(section, "Resolution", FormatIntValue(m_nResolution), file);
  WritePrivateProfileStringA(section, "InnerRectangle", FormatRectValue(m_rcInner), file);
  WriteProfileCountKeepingLarger(file, section, "Count", m_nCellCount, kSurfaceCellSlots);
  WritePrivateProfileStringA(section, "Style", FormatIntValue(static_cast<int>(m_dwStyle)), file);
  // The bitmap's path whole (a read takes 1,023 characters of it); no bitmap,
  // no key (the one the file had would bring it back).
  if (!m_strBitmapFile.IsEmpty())
    WriteProfileStringKeepingLonger(file, section, "BkgndBmp", m_strBitmapFile, 1023);
  else
    DeleteProfileKey(file, section, "BkgndBmp");
  WritePrivateProfileStringA(section, "BkgndBmpContainer", FormatRectValue(m_rcBitmapArea), file);
  WritePrivateProfileStringA(section, "DefaultFont", FormatFontValue(m_lfDefault), file);
  WritePrivateProfileStringA(section, "DefaultTextColor", FormatColorValue(m_crDefaultText), file);
  // A cell the file has no section for, and that nothing has been given
  // since, is not written: a count larger than the cells adds no empty
  // sections.
  for (int i = 0; i < m_nCellCount; ++i) {
    // A cell made here for an empty slot reads as missing, so it is written only when the file
    // already has its section.
    CHotCell* cell = GetCell(i, FALSE);
    const CString cellSection = CellSection(i);
    if (cell && (!cell->ReadsAsMissing() || ProfileSectionExists(file, cellSection)))
      cell->WriteContainer(file, cellSection);
  }
}

void CSurface::ControlSetup(CListCtrl* list) {
  if (!list) return;
  // The headings come from the string table; the columns are 40 and 144 wide.
  list->InsertColumn(0, LoadResString(IDS_COLUMN_CELL), LVCFMT_LEFT, 40);
  list->InsertColumn(1, LoadResString(IDS_COLUMN_LABEL), LVCFMT_LEFT, 144);
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
}

// The row index equals the cell's slot index: column 0 shows the key ID and column 1 the label.
// Only text is set, so the row must already be in the list.
void CSurface::ControlInsertItem(CListCtrl* list, int index) {
  if (!list) return;
  if (index == -1) index = m_nCurSel;
  if (index < 0) return;
  CHotCell* cell = GetCell(index, FALSE);
  if (!cell) return;
  char id[16];
  std::snprintf(id, sizeof id, "%d", cell->m_nFKeyID);
  list->SetItemText(index, 0, id);
  list->SetItemText(index, 1, cell->GetAliasString());
}

void CSurface::ControlItemChanged(CListCtrl* list, int column, int index) {
  if (!list) return;
  if (index == -1) index = m_nCurSel;
  if (index < 0) return;
  CHotCell* cell = GetCell(index, FALSE);
  // Whichever column is given, its text becomes the cell's alias.
  if (cell) cell->SetAliasString(list->GetItemText(index, column));
}

// The editable label is in column 1, as ControlInsertItem fills it.
int CSurface::GetAliasField(CListCtrl*) { return 1; }

// Drawing.

void CSurface::OnDraw(CDC* dc, CRect* rect, int flag) {
  // A surface with no cells draws nothing, not even its background.
  if (!dc || !rect || m_nCellCount == 0) return;
  const CRect dest(*rect);
  std::unique_ptr<CDC> memory;
  // Only flag 0 uses a memory DC for the cached background and draws the selected-cell layer.
  // Other flags draw the bitmap straight onto dc.
  if (flag == 0) {
    memory = std::make_unique<CDC>(nullptr);
    // If the memory DC cannot be made, layer 2 draws the bitmap directly.
    if (!memory->CreateCompatibleDC(dc)) memory.reset();
  }
  dc->SaveDC();
  // Null stock objects make sure each layer draws only with what is selected for it.
  dc->SelectStockObject(NULL_BRUSH);
  dc->SelectStockObject(NULL_PEN);

  CBrush background(m_crBackground);
  dc->SelectObject(&background);
  // The layers go in order (fill, bitmap, frames, cells, then the selected cell), each drawn over
  // the ones before.
  DrawLayer(dc, dest, nullptr, 1);
  DrawLayer(dc, dest, memory.get(), 2);

  CPen framePen(PS_SOLID, 1, m_crFrame);
  dc->SelectObject(&framePen);
  DrawLayer(dc, dest, nullptr, 3);
  CPen innerPen(PS_SOLID, 1, m_crInnerFrame);
  dc->SelectObject(&innerPen);
  DrawLayer(dc, dest, nullptr, 4);

  dc->SetBkColor(m_crBackground);
  dc->SetTextColor(m_crDefaultText);
  CBrush cellBrush(m_crCell);
  dc->SelectObject(&cellBrush);
  DrawLayer(dc, dest, nullptr, 5);

  CBrush selectedBrush(m_crSelectedCell);
  if (flag == 0) {
    dc->SetBkColor(m_crBackground);
    dc->SetTextColor(m_crDefaultText);
    dc->SelectObject(&selectedBrush);
    DrawLayer(dc, dest, nullptr, 6);
  }
  memory.reset();
  // RestoreDC deselects the local brushes and pens before they are destroyed at the end of the
  // function.
  dc->RestoreDC(-1);
}

void CSurface::DrawLayer(CDC* dc, const RECT& dest, CDC* memory, int layer) {
  if (!dc) return;
  const CRect d(dest);
  switch (layer) {
    case 1:
      dc->SelectStockObject(NULL_PEN);
      // With no pen, this fills dest with the background brush and draws no outline.
      dc->Rectangle(&d);
      break;
    case 2:
      if (!m_hBitmapBlock) break;
      if (memory) {
        // The cache is made on the first drawing and then reused for every later drawing until
        // DropBackgroundCache clears it.
        if (!m_pBackgroundCache) RenderBackground(dc, d);
        if (m_pBackgroundCache) {
          CBitmap* old = memory->SelectObject(m_pBackgroundCache);
          dc->BitBlt(d.left, d.top, d.Width(), d.Height(), memory, 0, 0, SRCCOPY);
          // The bitmap is deselected so it stays free to be selected again at the next drawing.
          if (old) memory->SelectObject(old);
        }
      } else {
        CRect area;
        // The bitmap area is mapped from the tablet frame into dest.
        ScaleRectToFrame(&area, &d, &m_rcBitmapArea, &m_rcSurface);
        BmpDrawInRect(dc, &area, m_hBitmapBlock, m_dwStyle);
      }
      break;
    case 3:
    case 4: {
      // Each frame is drawn only when its style bit is set, outlined with the pen OnDraw selected.
      if (!(m_dwStyle & (layer == 3 ? SURFACE_DRAW_FRAME : SURFACE_DRAW_INNER_FRAME))) break;
      CRect frame;
      const CRect& tablet = layer == 3 ? m_rcSurface : m_rcInner;
      TranslateCoordinate(&frame, &d, &tablet, 0);
      dc->SelectStockObject(NULL_BRUSH);
      dc->Rectangle(&frame);
      break;
    }
    case 5:
    case 6: {
      if (layer == 5) {
        dc->SelectStockObject(NULL_PEN);
        dc->SetBkMode(TRANSPARENT);
      }
      // A label of p points is drawn p/72 of a tablet inch high, at the
      // scale of the tablet frame in the destination.
      const long long numerator = static_cast<long long>(m_nResolution) * d.Height();
      const long long denominator = static_cast<long long>(m_rcSurface.Height()) * 72;
      // The 64-bit products are clamped to the int range that DrawCell takes.
      auto fit = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
      if (layer == 5) {
        for (int i = 0; i < m_nCellCount; ++i) {
          CHotCell* cell = GetCell(i, FALSE);
          if (cell) cell->DrawCell(dc, d, m_rcSurface, fit(numerator), fit(denominator));
        }
      } else if (CHotCell* cell = GetCell(-1, FALSE)) {
        cell->DrawCell(dc, d, m_rcSurface, fit(numerator), fit(denominator));
      }
      break;
    }
    default:
      break;
  }
}

void CSurface::RenderBackground(CDC* dc, const RECT& dest) {
  DropBackgroundCache();
  if (!m_hBitmapBlock || !dc) return;
  const CRect d(dest);
  // The cache is the size of dest, with its origin at dest's top-left corner, so the bitmap area
  // is mapped into that size.
  const CRect bounds(0, 0, d.Width(), d.Height());
  CRect area;
  ScaleRectToFrame(&area, &bounds, &m_rcBitmapArea, &m_rcSurface);
  m_pBackgroundCache = new (std::nothrow) CBitmap;
  if (!m_pBackgroundCache || !m_pBackgroundCache->CreateCompatibleBitmap(dc, bounds.Width(), bounds.Height())) {
    // Without room for the cache the bitmap is let go until one is set again.
    DropBackgroundCache();
    FreeBitmapBlock(m_hBitmapBlock);
    m_hBitmapBlock = nullptr;
    return;
  }
  CDC memory(nullptr);
  if (!memory.CreateCompatibleDC(dc)) {
    DropBackgroundCache();  // tried again at the next drawing
    return;
  }
  CBitmap* old = memory.SelectObject(m_pBackgroundCache);
  CBrush brush(m_crBackground);
  // The fill shows through wherever the bitmap does not cover the area, as around a centred
  // picture.
  memory.FillRect(&bounds, &brush);
  BmpDrawInRect(&memory, &area, m_hBitmapBlock, m_dwStyle);
  // The cache bitmap is deselected so DrawLayer can select it into its own memory DC.
  if (old) memory.SelectObject(old);
}

}  // namespace corvane
