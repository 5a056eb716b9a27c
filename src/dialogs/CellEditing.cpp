// Editing a hot cell and the surface in their property sheets: the pages
// work on a copy; OK takes the edited values over, Cancel leaves the
// object as it was.
#include "dialogs/CellEditing.h"

#include <memory>

#include "dialogs/EditScript.h"
#include "surface/HotCell.h"
#include "surface/Surface.h"

namespace corvane {

namespace {
constexpr const char* kPropertiesCaption = "Properties";
}

CellSheet::CellSheet(CHotCell* cell) : m_sheet(kPropertiesCaption) {
  m_property.m_pCell = cell;
  m_icon.m_pCell = cell;
  m_sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  m_sheet.AddPage(&m_property);
  m_sheet.AddPage(&m_icon);
}

SurfaceSheet::SurfaceSheet(CSurface* surface) : m_sheet(kPropertiesCaption) {
  m_layout.m_pSurface = surface;
  m_bitmap.m_pSurface = surface;
  m_sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  m_sheet.AddPage(&m_layout);
  m_sheet.AddPage(&m_bitmap);
}

int CHotCell::OnProperty() {
  std::unique_ptr<CHotCell> copy(static_cast<CHotCell*>(Clone()));
  if (!copy) return 0;

  CellSheet sheet(copy.get());
  if (sheet.Sheet().DoModal() != IDOK) return 0;
  const CPageCellProperty& property = sheet.PropertyPage();

  // The font object moves from the copy to the cell.
  delete m_pTextFont;
  m_pTextFont = copy->m_pTextFont;
  copy->m_pTextFont = nullptr;
  m_crTextColor = copy->m_crTextColor;
  SetIcon(copy->m_strIconFile, copy->m_nIconIndex);
  // The node colour is the surface's: every node is drawn with it.
  if (property.m_bNodeColorChosen)
    if (auto* surface = dynamic_cast<CSurface*>(m_pParent)) surface->m_crCell = property.m_crNodeColor;
  return 1;
}

int CSurface::OnProperty() {
  std::unique_ptr<CSurface> copy(static_cast<CSurface*>(Clone()));
  if (!copy) return 0;

  SurfaceSheet sheet(copy.get());
  if (sheet.Sheet().DoModal() != IDOK) return 0;
  const CPageLayout& layout = sheet.LayoutPage();

  SetBackgroundBitmap(copy->m_strBitmapFile, nullptr);
  m_lfDefault = copy->m_lfDefault;
  m_crDefaultText = copy->m_crDefaultText;
  m_crFrame = copy->m_crFrame;
  m_crInnerFrame = copy->m_crInnerFrame;
  m_crBackground = copy->m_crBackground;
  m_dwStyle = copy->m_dwStyle;
  // "Apply to all": every label takes the default font and colour.
  if (layout.m_bApplyAll)
    for (CHotCell* cell : m_apCells)
      if (cell) {
        cell->SetTextFont(nullptr);
        cell->m_crTextColor = 0xFFFFFFFF;
      }
  return 1;
}

}  // namespace corvane
