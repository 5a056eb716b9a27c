// What the real sheets' tests start from and end with on both platforms:
// the same cases are driven through the GTK windows on Linux
// (tests/system/gtk) and through the Win32 ones under Wine
// (tests/system/win32).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/ActionHotKey.h"
#include "dialogs/SheetFixture.h"
#include "macros/MacroAction.h"
#include "support/IconWriter.h"
#include "support/TestSupport.h"
#include "surface/HotCell.h"
#include "surface/Surface.h"

namespace corvane::test {

// The one-cell surface's colours: RGB(200, 0, 100) and RGB(10, 120, 200).
constexpr COLORREF kSheetFrame = 0x6400C8;
constexpr COLORREF kSheetBackground = 0xC8780A;

// A surface of one cell, (200, 200)-(900, 700), without style bits, in the
// colours above.
inline std::unique_ptr<CSurface> OneCellSurface() {
  auto surface = std::make_unique<CSurface>();
  surface->m_nCellCount = 1;
  surface->m_dwStyle = 0;
  surface->m_crFrame = kSheetFrame;
  surface->m_crBackground = kSheetBackground;
  CHotCell* cell = surface->GetCell(0, FALSE);
  cell->SetContainerRect(CRect(200, 200, 900, 700));
  cell->m_rcActive = CRect(200, 200, 900, 700);
  return surface;
}

// Adds Alt+Q to the macro: the action the Default button's tests start from.
inline CActionHotKey* AddAltQ(CMacroAction& macro) {
  auto* action = new CActionHotKey;
  action->m_bAlt = 1;
  action->m_cKey = 'Q';
  macro.Add(action);
  return action;
}

// The macro after the Default button's sheet closed: Cancel left the action
// original (Alt+Q) alone, OK took the preset, Ctrl+S.
inline void ExpectDefaultButtonOutcome(CMacroAction& macro, const CActionHotKey* original, bool ok) {
  if (!ok) {
    EXPECT_EQ(macro.GetAt(0), original);
    EXPECT_TRUE(IsHotKey(macro.GetAt(0), 0, 1, 0, 'Q'));
  } else {
    EXPECT_TRUE(IsHotKey(macro.GetAt(0), 1, 0, 0, 'S'));
  }
}

// Writes a program file into folder with three 32-pixel icons (red, green,
// blue), and shows its first in the cell.
inline void ShowThreeIcons(const TempDir& folder, CHotCell& cell) {
  const std::string file = folder.file("three.dll");
  const std::vector<BYTE> bytes =
      PeWithIcons({DibIconImage(32, 0xFFFF0000), DibIconImage(32, 0xFF00FF00), DibIconImage(32, 0xFF0000FF)});
  WriteFile(file, std::string(bytes.begin(), bytes.end()));
  cell.SetContainerRect(CRect(0, 0, 100, 100));
  cell.m_strIconFile = file.c_str();
  cell.m_nIconIndex = 0;
}

}  // namespace corvane::test
