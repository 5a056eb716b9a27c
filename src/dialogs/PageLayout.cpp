/*
 * Edits the sheet's copy of the surface in place: each button or check handler writes its change
 * into m_pSurface at once and invalidates the page, and OnPaint redraws the preview from that
 * copy. OnInitDialog fills the check members before the base call and records the preview
 * rectangle that OnPaint uses. Every handler returns early when no surface is attached. The
 * apply-to-all check keeps the cells' own fonts and colours in m_setAside so that unticking
 * restores them.
 */
#include "dialogs/PageLayout.h"

#include "dialogs/CellPageSupport.h"
#include "surface/Surface.h"
#include "surface/SwatchButton.h"
#include "system/Desktop.h"
#include "system/dialogs/WindowPaint.h"

namespace corvane {

IMPLEMENT_DYNAMIC(CPageLayout, CPropertyPage)

const ScriptPageNames* CPageLayout::GetScriptNames() const {
  // Built once as a function-local static and returned by address; each entry lists every name
  // accepted for one control, so "color" and "colour" reach the same button.
  static const ScriptPageNames names{
      "Layout",
      nullptr,
      {{{"font"}, IDC_LAYOUT_FONT},
       {{"text color", "text colour", "color", "colour"}, IDC_LAYOUT_TEXT_COLOR},
       {{"frame color", "frame colour"}, IDC_LAYOUT_FRAME_COLOR},
       {{"inner color", "inner colour", "inner frame color", "inner frame colour"}, IDC_LAYOUT_INNER_COLOR},
       {{"background color", "background colour", "back color", "back colour"}, IDC_LAYOUT_BACK_COLOR},
       {{"frame border", "frame"}, IDC_LAYOUT_FRAME_BORDER},
       {{"inner border", "inner frame border", "inner frame"}, IDC_LAYOUT_INNER_BORDER},
       {{"apply to all"}, IDC_LAYOUT_APPLY_ALL}}};
  return &names;
}

BEGIN_MESSAGE_MAP(CPageLayout, CPropertyPage)
ON_BN_CLICKED(IDC_LAYOUT_FONT, OnSelectFont)
ON_BN_CLICKED(IDC_LAYOUT_BACK_COLOR, OnBackColor)
ON_BN_CLICKED(IDC_LAYOUT_FRAME_COLOR, OnFrameColor)
ON_BN_CLICKED(IDC_LAYOUT_INNER_COLOR, OnInnerColor)
ON_BN_CLICKED(IDC_LAYOUT_TEXT_COLOR, OnTextColor)
ON_BN_CLICKED(IDC_LAYOUT_APPLY_ALL, OnApplyAll)
ON_BN_CLICKED(IDC_LAYOUT_FRAME_BORDER, OnFrameBorder)
ON_BN_CLICKED(IDC_LAYOUT_INNER_BORDER, OnInnerBorder)
ON_WM_PAINT()
END_MESSAGE_MAP()

CPageLayout::CPageLayout() : CPropertyPage(IDD_SURFACE_LAYOUT) {}
CPageLayout::~CPageLayout() = default;

void CPageLayout::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_PREVIEW, m_wndPreview);
  DDX_Control(dx, IDC_LAYOUT_TEXT_COLOR, m_btnTextColor);
  DDX_Control(dx, IDC_LAYOUT_INNER_COLOR, m_btnInnerColor);
  DDX_Control(dx, IDC_LAYOUT_FRAME_COLOR, m_btnFrameColor);
  DDX_Control(dx, IDC_LAYOUT_BACK_COLOR, m_btnBackColor);
  DDX_Check(dx, IDC_LAYOUT_APPLY_ALL, m_bApplyAll);
  DDX_Check(dx, IDC_LAYOUT_FRAME_BORDER, m_bFrameBorder);
  DDX_Check(dx, IDC_LAYOUT_INNER_BORDER, m_bInnerBorder);
}

BOOL CPageLayout::OnInitDialog() {
  // Filled before the base OnInitDialog, as m_strBitmap is on the background page, so the values
  // are in place for the base call's data exchange.
  if (m_pSurface) {
    m_bFrameBorder = (m_pSurface->m_dwStyle & SURFACE_DRAW_FRAME) ? 1 : 0;
    m_bInnerBorder = (m_pSurface->m_dwStyle & SURFACE_DRAW_INNER_FRAME) ? 1 : 0;
  }
  CPropertyPage::OnInitDialog();
  // The preview static only marks a place: it is hidden, and its pixel rectangle is kept for
  // OnPaint to draw the surface into.
  m_wndPreview.ShowWindow(SW_HIDE);
  m_rcPreview = ControlRectInPixels(this, IDC_PREVIEW);
  // With no surface, the swatches and font name keep what the template shows.
  if (!m_pSurface) return TRUE;
  PaintSwatchButton(&m_btnTextColor, m_pSurface->m_crDefaultText);
  PaintSwatchButton(&m_btnFrameColor, m_pSurface->m_crFrame);
  PaintSwatchButton(&m_btnBackColor, m_pSurface->m_crBackground);
  PaintSwatchButton(&m_btnInnerColor, m_pSurface->m_crInnerFrame);
  SetDlgItemText(IDC_LAYOUT_FONT, m_pSurface->m_lfDefault.lfFaceName);
  return TRUE;
}

void CPageLayout::OnSelectFont() {
  if (!m_pSurface) return;
  LOGFONT chosen{};
  COLORREF color = 0;
  // The font dialog starts from the default font and text colour; on cancel nothing changes. Both
  // results are stored, so the text swatch is repainted too.
  if (!ChooseFont(m_pSurface->m_lfDefault, m_pSurface->m_crDefaultText, chosen, color)) return;
  m_pSurface->m_lfDefault = chosen;
  m_pSurface->m_crDefaultText = color;
  PaintSwatchButton(&m_btnTextColor, color);
  SetDlgItemText(IDC_LAYOUT_FONT, chosen.lfFaceName);
  Invalidate();
}

// Shared by the four colour buttons: field is the surface's own colour member, taken by reference,
// so the choice lands straight in the copy. Cancel leaves both field and swatch unchanged.
void CPageLayout::PickColor(COLORREF& field, CButton& swatch) {
  COLORREF chosen = 0;
  if (!ChooseColor(field, chosen)) return;
  field = chosen;
  PaintSwatchButton(&swatch, chosen);
  Invalidate();
}

void CPageLayout::OnTextColor() {
  if (m_pSurface) PickColor(m_pSurface->m_crDefaultText, m_btnTextColor);
}
void CPageLayout::OnFrameColor() {
  if (m_pSurface) PickColor(m_pSurface->m_crFrame, m_btnFrameColor);
}
void CPageLayout::OnInnerColor() {
  if (m_pSurface) PickColor(m_pSurface->m_crInnerFrame, m_btnInnerColor);
}
void CPageLayout::OnBackColor() {
  if (m_pSurface) PickColor(m_pSurface->m_crBackground, m_btnBackColor);
}

// "Apply to all": every cell's label takes the default font and colour.
// Ticked, the copy's cells drop their own fonts and colours (the preview
// shows it, and OK makes it so); unticked, they get them back.
void CPageLayout::OnApplyAll() {
  // Reads the check box into m_bApplyAll before it is tested.
  UpdateData(TRUE);
  if (!m_pSurface) return;
  if (m_bApplyAll) {
    // Clears any earlier record, so the list holds only what this tick removes.
    m_setAside.clear();
    for (int slot = 0; slot < kSurfaceCellSlots; ++slot) {
      CHotCell* cell = m_pSurface->m_apCells[slot];
      // Empty slots, and cells with neither their own font nor a colour other than the value this
      // handler writes when clearing, have nothing to put aside.
      if (!cell || (!cell->m_pTextFont && cell->m_crTextColor == 0xFFFFFFFF)) continue;
      // The font is copied by value into the optional, and stays nullopt when the cell has no font
      // of its own.
      CellLook look{slot, std::nullopt, cell->m_crTextColor};
      if (cell->m_pTextFont) look.font = *cell->m_pTextFont;
      m_setAside.push_back(look);
      cell->SetTextFont(nullptr);
      cell->m_crTextColor = 0xFFFFFFFF;
    }
  } else {
    // Gives back each recorded slot; a slot that has been emptied since is skipped, and a record
    // without a font hands SetTextFont a null.
    for (const CellLook& look : m_setAside) {
      CHotCell* cell = m_pSurface->m_apCells[look.slot];
      if (!cell) continue;
      cell->SetTextFont(look.font ? &*look.font : nullptr);
      cell->m_crTextColor = look.color;
    }
    m_setAside.clear();
  }
  Invalidate();
}

void CPageLayout::OnFrameBorder() {
  UpdateData(TRUE);
  if (!m_pSurface) return;
  // The check mirrors one style bit: ticked sets SURFACE_DRAW_FRAME, unticked clears it, and the
  // preview redraws at once.
  if (m_bFrameBorder)
    m_pSurface->m_dwStyle |= SURFACE_DRAW_FRAME;
  else
    m_pSurface->m_dwStyle &= ~SURFACE_DRAW_FRAME;
  Invalidate();
}

void CPageLayout::OnInnerBorder() {
  UpdateData(TRUE);
  if (!m_pSurface) return;
  // Same as the frame border, for SURFACE_DRAW_INNER_FRAME.
  if (m_bInnerBorder)
    m_pSurface->m_dwStyle |= SURFACE_DRAW_INNER_FRAME;
  else
    m_pSurface->m_dwStyle &= ~SURFACE_DRAW_INNER_FRAME;
  Invalidate();
}

void CPageLayout::OnPaint() {
  CPaintDC dc(this);
  // Only the preview rectangle is drawn; m_pSurface is passed as it is, even when null.
  DrawSurfacePreview(dc, m_pSurface, m_rcPreview);
}

}  // namespace corvane
