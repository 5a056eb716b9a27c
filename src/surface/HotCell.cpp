/*
 * Handles one function-key cell: reading and writing its keys in a profile section, deriving its
 * geometry from the tablet driver, loading its icon, and drawing it. ReadContainer and
 * WriteContainer handle the cell's own keys first and then pass the same section to the
 * action-list base for the actions. LoadFromRegistry works out the key and label rectangles from
 * the driver's function-key table instead of a file. m_nModified counts changes made through
 * SetContainerRect and SetIcon, and a write resets it to 0. The font and text colour fall back to
 * the parent's when the cell has none of its own.
 */
#include "surface/HotCell.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "container/ProfileSections.h"
#include "container/ProfileValue.h"
#include "surface/BitmapUtils.h"
#include "system/Files.h"
#include "system/Profile.h"
#include "system/TabletDriver.h"

namespace corvane {

namespace {
bool IsAbsolutePath(const CString& path) {
  const char* p = path.GetString();
  // The check p[0] && guards the read of p[1], so an empty path is never read past its end;
  // "C:..." and "\\..." both count as absolute.
  return p[0] == '/' || p[0] == '\\' || (p[0] && p[1] == ':');
}

// A path counts as existing when the attribute query succeeds for it, whether it names a file or a
// folder.
bool Exists(const CString& path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Trailing line ends and blanks are not part of a stored path.
CString TrimPath(const char* text) {
  // A null text reads as an empty path.
  std::string value(text ? text : "");
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' ' ||
                            value.back() == '\t'))
    value.pop_back();
  return CString(value);
}
}  // namespace

CString FolderOfFile(const CString& file) {
  const std::string& text = file.str();
  const std::size_t slash = text.find_last_of("/\\");
  // Either separator counts and the last one wins: "a/b\\c.ini" gives "a/b".
  return slash == std::string::npos ? CString() : CString(text.substr(0, slash));
}

CString ResolveBesideFolder(const CString& path, const CString& baseFolder) {
  // A path found from the current folder is kept as it is, even if a file of the same name also
  // lies in baseFolder.
  if (path.IsEmpty() || Exists(path) || IsAbsolutePath(path) || baseFolder.IsEmpty()) return path;
  std::string relative = path.str();
  // Backslashes become slashes before joining: "icons\\k.ico" with base "/data" is tried as
  // "/data/icons/k.ico".
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const CString beside = baseFolder + "/" + relative.c_str();
  return Exists(beside) ? beside : path;
}

// The index is the key's position in the driver's function-key table, read by LoadFromRegistry; -1
// leaves the cell without a key there.
CHotCell::CHotCell(int index) : m_nFKeyIndex(index) { m_nContainerType = CONTAINER_HOT_CELL; }

CHotCell::CHotCell(const CHotCell& source)
    : CActList(source),
      m_strBaseFolder(source.m_strBaseFolder),
      m_crTextColor(source.m_crTextColor),
      m_nFKeyIndex(source.m_nFKeyIndex),
      m_nAlignment(source.m_nAlignment),
      m_rcActive(source.m_rcActive),
      m_rcText(source.m_rcText) {
  m_nContainerType = CONTAINER_HOT_CELL;
  // The copy gets a font of its own, because each cell deletes its own m_pTextFont.
  if (source.m_pTextFont) m_pTextFont = new LOGFONT(*source.m_pTextFont);
  // The icon is loaded afresh from the same file; the copy counts the same
  // changes as the original.
  SetIcon(source.m_strIconFile, source.m_nIconIndex);
  // SetIcon has just counted its path and index as changes against the copy's empty starting
  // values, so the count is overwritten here.
  m_nModified = source.m_nModified;
}

CHotCell::~CHotCell() {
  // A playback still running uses the cell: it ends before any of the cell
  // is taken down.
  WaitUntilIdle();
  // The cell owns the icon handle; SetIcon also destroys the old one before loading another.
  if (m_hIcon) DestroyIcon(m_hIcon);
  m_hIcon = nullptr;
  delete m_pTextFont;
  m_pTextFont = nullptr;
}

CRect CHotCell::GetContainerRect() { return m_rcText; }

LOGFONT* CHotCell::GetLogFont() {
  if (m_pTextFont) return m_pTextFont;
  // With no font of its own and no parent, there is no font to use (null).
  return m_pParent ? m_pParent->GetLogFont() : nullptr;
}

COLORREF CHotCell::GetTextColor() {
  // 0xFFFFFFFF is the starting value and means "no colour of its own"; the parent's colour is used
  // instead, or 0 without a parent.
  if (m_crTextColor != 0xFFFFFFFF) return m_crTextColor;
  return m_pParent ? m_pParent->GetTextColor() : 0;
}

// Returns null when allocation fails; the surface's copy constructor leaves such a slot empty.
CContainer* CHotCell::Clone() { return new (std::nothrow) CHotCell(*this); }

int CHotCell::ReadContainer(const CString& file, const CString& section) {
  m_nFKeyID = static_cast<int>(GetPrivateProfileIntA(section, "ID", 0, file));
  m_nID = m_nFKeyID;

  char* cursor = ReadProfileValue(file, section, "TextFont");
  // An empty TextFont value keeps whatever font the cell already had, unlike the colour and
  // rectangles below, which are always overwritten.
  if (*cursor) {
    LOGFONT font;
    ReadLogFont(&cursor, &font, ',');
    delete m_pTextFont;
    m_pTextFont = new LOGFONT(font);
  }
  cursor = ReadProfileValue(file, section, "TextColor");
  m_crTextColor = ReadColor(&cursor, ',');
  cursor = ReadProfileValue(file, section, "TextRect");
  ReadRect(&cursor, &m_rcText, ',');
  cursor = ReadProfileValue(file, section, "ActiveRect");
  ReadRect(&cursor, &m_rcActive, ',');
  // Without the key the alignment is 2 (CELL_ALIGN_TOP), the value ReadsAsMissing expects.
  m_nAlignment = static_cast<int>(GetPrivateProfileIntA(section, "Alignment", 2, file));

  cursor = ReadProfileValue(file, section, "IconFile");
  char path[kProfileBufferSize];
  NextString(&cursor, path, sizeof path, ',');
  const int index = NextInt(&cursor, ',');
  // This must come before SetIcon, which resolves a relative icon path against the base folder; a
  // folder already given by the surface is kept.
  if (m_strBaseFolder.IsEmpty()) m_strBaseFolder = FolderOfFile(file);
  SetIcon(TrimPath(path), index);

  // The actions come from the same section, after the cell's own keys.
  CActList::ReadContainer(file, section);
  return 1;
}

bool CHotCell::ReadsAsMissing() {
  // Each field is compared with what a read of an empty section leaves: ID 0, no font, colour 0,
  // null rectangles, alignment 2, no icon, no alias and no actions. Any difference means the cell
  // must be written.
  return m_nFKeyID == 0 && !m_pTextFont && m_crTextColor == 0 && m_rcText.IsRectNull() && m_rcActive.IsRectNull() &&
         m_nAlignment == 2 && m_strIconFile.IsEmpty() && m_nIconIndex == 0 && m_strAlias.IsEmpty() && GetCount() == 0;
}

void CHotCell::WriteContainer(const CString& file, const CString& section) {
  // The cell's keys and its macro's share the section: it is made ready
  // once, here.
  SectionCarry::Prepare(file, section, m_strStoredSection);
  WritePrivateProfileStringA(section, "ID", FormatIntValue(m_nFKeyID), file);
  // A font or an icon taken away goes from the file too (it would come back).
  if (m_pTextFont)
    WritePrivateProfileStringA(section, "TextFont", FormatFontValue(*m_pTextFont), file);
  else
    DeleteProfileKey(file, section, "TextFont");
  WritePrivateProfileStringA(section, "TextColor", FormatColorValue(m_crTextColor), file);
  WritePrivateProfileStringA(section, "TextRect", FormatRectValue(m_rcText), file);
  WritePrivateProfileStringA(section, "ActiveRect", FormatRectValue(m_rcActive), file);
  WritePrivateProfileStringA(section, "Alignment", FormatIntValue(m_nAlignment), file);
  // The icon index is written only together with a file name.
  if (!m_strIconFile.IsEmpty())
    WritePrivateProfileStringA(section, "IconFile", FormatIconValue(m_strIconFile, m_nIconIndex), file);
  else
    DeleteProfileKey(file, section, "IconFile");
  // The macro part writes its identifier under "ID" too: the cell's.
  m_nID = m_nFKeyID;
  WriteMacro(file, section, false);
  // A freshly written cell counts as unmodified.
  m_nModified = 0;
}


int CHotCell::HitTestItem(CPoint point) {
  // The key is tested first, so a point lying in both areas gives 1.
  if (m_rcActive.PtInRect(point)) return 1;
  if (m_rcText.PtInRect(point)) return 2;
  return 0;
}

void CHotCell::SetContainerRect(const RECT& rect) {
  // Only a rectangle that differs counts as a change; setting the same one again does not.
  if (m_rcText != CRect(rect)) ++m_nModified;
  m_rcText = rect;
}

int CHotCell::LoadFromRegistry() {
  auto layout = std::make_unique<TabletLayout>();
  // Without a driver layout the cell keeps its geometry, and only the actions are loaded below.
  if (QueryTabletLayout(*layout)) {
    const CFunctionKeyTable& table = layout->keys;
    const FunctionKeyEntry entry = table.Key(m_nFKeyIndex);
    m_nFKeyID = entry.id;
    m_nID = m_nFKeyID;
    m_rcActive = CRect(entry.left, entry.top, entry.right, entry.bottom);
    CRect label(m_rcActive);
    // Example of a tall key: (100,200)-(140,300) gives w 40 and h 100, so the label's top is
    // 200+50-20 = 230. With a left margin of 50, the label moves 35 and becomes
    // (135,230)-(235,270): h wide and w high, centred on the key's height.
    const int w = label.Width(), h = label.Height();
    if (w < h) {
      // A key taller than wide: the label lies beside it, turned on its side.
      const int top = label.top + h / 2 - w / 2;
      // A key whose right edge lies in the left half of the table's width gets its label moved in
      // by 7/10 of the left margin.
      if (label.right < static_cast<int>(table.Width() >> 1)) {
        label.OffsetRect(table.MarginLeft() * 7 / 10, 0);
        label = CRect(label.left, top, label.left + h, top + w);
        m_nAlignment = CELL_ALIGN_LEFT;
      } else {
        label.OffsetRect(-(table.MarginRight() * 7 / 10), 0);
        label = CRect(label.right - h, top, label.right, top + w);
        m_nAlignment = CELL_ALIGN_RIGHT;
      }
    } else if (label.bottom < static_cast<int>(table.Height() >> 1)) {
      label.OffsetRect(0, table.MarginTop() * 7 / 10);
      m_nAlignment = CELL_ALIGN_TOP;
    } else {
      label.OffsetRect(0, -(table.MarginBottom() * 7 / 10));
      m_nAlignment = CELL_ALIGN_BOTTOM;
    }
    m_rcText = label;
  }
  CActList::LoadFromRegistry();
  return 1;
}

void CHotCell::SetIcon(const CString& path, int index) {
  // The old icon goes first, so a failed load below leaves no icon rather than the previous one.
  if (m_hIcon) DestroyIcon(m_hIcon);
  m_hIcon = nullptr;
  // The path comparison ignores case, and changes are counted before the index is clamped.
  if (path.CompareNoCase(m_strIconFile) != 0) ++m_nModified;
  m_strIconFile = path;
  if (index != m_nIconIndex) ++m_nModified;
  m_nIconIndex = index;
  if (path.IsEmpty()) return;
  const CString file = ResolveBesideFolder(path, m_strBaseFolder);
  // With index -1 and no output arrays, ExtractIconExA returns the number of icons in the file; 0
  // means there is no icon to load.
  const UINT count = ExtractIconExA(file, -1, nullptr, nullptr, 0);
  if (count == 0) return;
  // Example: a file with 3 icons turns index 7 into 2 and -1 into 0. The clamped value is stored
  // without counting as a change.
  m_nIconIndex = std::clamp(m_nIconIndex, 0, static_cast<int>(count) - 1);
  HICON icon = nullptr;
  if (ExtractIconExA(file, m_nIconIndex, &icon, nullptr, 1) == 1) m_hIcon = icon;
}

void CHotCell::SetTextFont(const LOGFONT* font) {
  // A null font removes the cell's own font, so GetLogFont falls back to the parent's.
  if (!font) {
    delete m_pTextFont;
    m_pTextFont = nullptr;
    return;
  }
  if (!m_pTextFont) m_pTextFont = new LOGFONT;
  *m_pTextFont = *font;
}

void CHotCell::GetShapeRect(RECT* out) {
  if (!out) return;
  CRect shape(m_rcActive);
  const int w = shape.Width(), h = shape.Height();
  // Side keys (alignment 0 or 1, and -1) lose a third of their width and a quarter of their height
  // on each side: a 40x100 key leaves 14x50. Top and bottom keys lose them the other way round.
  if (m_nAlignment < 2)
    shape.DeflateRect(w / 3, h / 4);
  else
    shape.DeflateRect(w / 4, h / 3);
  *out = shape;
}

void CHotCell::DrawCell(CDC* dc, const RECT& dest, const RECT& source, int numerator, int denominator) {
  if (!dc) return;
  // Everything selected into dc here, including the label font, is undone by the RestoreDC at the
  // end.
  dc->SaveDC();
  if (m_hIcon) {
    CRect key;
    ScaleRectToFrameFlipped(&key, &dest, &m_rcActive, &source);
    // The icon fits a square of the key's smaller device side, minus a sixth on each side: s 60
    // gives a 40x40 icon centred in the key.
    const int s = std::min(key.Width(), key.Height());
    if (s > 0) {
      CRect square(0, 0, s, s);
      square.DeflateRect(s / 6, s / 6);
      CenterRectInRect(&square, &key);
      DrawIconEx(dc, square.left, square.top, m_hIcon, square.Width(), square.Height(), 0, nullptr, DI_NORMAL);
    }
  } else {
    CRect shape;
    GetShapeRect(&shape);
    CRect key;
    ScaleRectToFrameFlipped(&key, &dest, &shape, &source);
    const int k = std::min(key.Width(), key.Height());
    // Corner ellipses as large as the smaller side make the key's ends fully rounded.
    dc->RoundRect(&key, CPoint(k, k));
  }

  CFont* font = nullptr;
  CRect label;
  ScaleRectToFrameFlipped(&label, &dest, &m_rcText, &source);
  const CString text = GetAliasString();
  if (!text.IsEmpty()) {
    // One screen pixel, in device pixels: the halo around the label.
    const CSize screen = GetScreenPixelsPerInch();
    // On a 192-dpi device with a 96-dpi screen, MulDiv(1, 192, 96) makes the halo 2 device pixels;
    // on the screen itself it is 1.
    const int dx = MulDiv(1, dc->GetDeviceCaps(LOGPIXELSX), screen.cx);
    const int dy = MulDiv(1, dc->GetDeviceCaps(LOGPIXELSY), screen.cy);
    font = CreateScaledFont(numerator, denominator);
    if (font) dc->SelectObject(font);
    // The label over a halo in the background colour, one pixel out on each diagonal.
    const POINT halo[4] = {{-dx, -dy}, {-dx, dy}, {dx, dy}, {dx, -dy}};
    dc->SetTextColor(GetTextColor());
    // The halo uses the DC's background colour, which the surface sets to its background before
    // drawing cells.
    dc->DrawOutlinedText(text, &label, kCellLabelFormat, dc->GetBkColor(), halo, 4);
  }
  dc->RestoreDC(-1);
  // The font is deleted only after RestoreDC has put the DC's previous font back.
  delete font;
}

}  // namespace corvane
