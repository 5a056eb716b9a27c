// The property sheets of a hot cell and of the surface, with their pages:
// the one place that says which pages each holds and in which order, for
// the objects' own editing (OnProperty) and for anything that shows them.
// Both are captioned "Properties" and have no Apply button; their pages
// work on the object given, which the opener makes a working copy.
#pragma once

#include "dialogs/PageCellProperty.h"
#include "dialogs/PageCellSelectIcon.h"
#include "dialogs/PageLayout.h"
#include "dialogs/PageSelectBmp.h"

namespace corvane {

class CHotCell;
class CSurface;

class CellSheet {
 public:
  explicit CellSheet(CHotCell* cell);
  CellSheet(const CellSheet&) = delete;
  CellSheet& operator=(const CellSheet&) = delete;

  CPropertySheet& Sheet() { return m_sheet; }
  const CPageCellProperty& PropertyPage() const { return m_property; }

 private:
  // The pages come first, so that the sheet goes before them.
  CPageCellProperty m_property;
  CPageCellSelectIcon m_icon;
  CPropertySheet m_sheet;
};

class SurfaceSheet {
 public:
  explicit SurfaceSheet(CSurface* surface);
  SurfaceSheet(const SurfaceSheet&) = delete;
  SurfaceSheet& operator=(const SurfaceSheet&) = delete;

  CPropertySheet& Sheet() { return m_sheet; }
  const CPageLayout& LayoutPage() const { return m_layout; }

 private:
  CPageLayout m_layout;
  CPageSelectBmp m_bitmap;
  CPropertySheet m_sheet;
};

}  // namespace corvane
