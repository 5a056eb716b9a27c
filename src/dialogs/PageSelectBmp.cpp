/*
 * Keeps the background file and fill mode of the sheet's copy of the surface in step with the
 * page. The mode list, the browse dialog, the clear button and typing in the path box each write
 * to m_pSurface at once and invalidate the page. OnPaint then draws the preview into the rectangle
 * taken from the hidden preview control. m_strBitmap mirrors the path box, and a file that does
 * not load as a bitmap never changes the surface.
 */
#include "dialogs/PageSelectBmp.h"

#include "dialogs/CellPageSupport.h"
#include "dialogs/PageLayout.h"
#include "surface/Surface.h"
#include "system/Desktop.h"
#include "system/dialogs/FileDialog.h"
#include "system/dialogs/WindowPaint.h"

namespace corvane {

IMPLEMENT_DYNAMIC(CPageSelectBmp, CPropertyPage)

const ScriptPageNames* CPageSelectBmp::GetScriptNames() const {
  static const ScriptPageNames names{"Background Bitmap",
                                     "background",
                                     {{{"bitmap", "file", "path"}, IDC_BITMAP_PATH},
                                      {{"browse"}, IDC_BITMAP_BROWSE},
                                      {{"mode", "fill"}, IDC_BITMAP_MODE},
                                      {{"clear"}, IDC_BITMAP_CLEAR}}};
  return &names;
}

BEGIN_MESSAGE_MAP(CPageSelectBmp, CPropertyPage)
ON_BN_CLICKED(IDC_BITMAP_BROWSE, OnBrowse)
ON_WM_PAINT()
ON_CBN_SELCHANGE(IDC_BITMAP_MODE, OnModeChanged)
ON_BN_CLICKED(IDC_BITMAP_CLEAR, OnClear)
ON_EN_CHANGE(IDC_BITMAP_PATH, OnPathChanged)
END_MESSAGE_MAP()

namespace {
constexpr UINT IDB_BROWSE_BUTTON = 126;
// Positions of the fill-mode list.
constexpr int kModeCentered = 0;
constexpr int kModeTiled = 1;
constexpr int kModeStretched = 2;
}  // namespace

CPageSelectBmp::CPageSelectBmp() : CPropertyPage(IDD_SURFACE_BITMAP) {}
CPageSelectBmp::~CPageSelectBmp() = default;

void CPageSelectBmp::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_BITMAP_MODE, m_comboMode);
  DDX_Control(dx, IDC_PREVIEW, m_wndPreview);
  DDX_Control(dx, IDC_BITMAP_BROWSE, m_btnBrowse);
  DDX_Text(dx, IDC_BITMAP_PATH, m_strBitmap);
}

BOOL CPageSelectBmp::OnInitDialog() {
  if (m_pSurface) m_strBitmap = m_pSurface->m_strBitmapFile;
  CPropertyPage::OnInitDialog();
  m_btnBrowse.SetBitmapResource(IDB_BROWSE_BUTTON);
  m_wndPreview.ShowWindow(SW_HIDE);
  m_rcPreview = ControlRectInPixels(this, IDC_PREVIEW);
  if (m_pSurface) {
    // Only the mode bits are compared; any value that is neither tiled nor centred shows as
    // stretched.
    switch (m_pSurface->m_dwStyle & BKGND_MODE_MASK) {
      case BKGND_TILED: m_comboMode.SetCurSel(kModeTiled); break;
      case BKGND_CENTERED: m_comboMode.SetCurSel(kModeCentered); break;
      default: m_comboMode.SetCurSel(kModeStretched); break;
    }
  }
  return TRUE;
}

void CPageSelectBmp::OnModeChanged() {
  if (!m_pSurface) return;
  // The mode bits are cleared first. Position 0 then adds BKGND_CENTERED, position 1 adds no bit,
  // and any other position, including -1 with nothing selected, adds BKGND_STRETCHED.
  m_pSurface->m_dwStyle &= ~BKGND_MODE_MASK;
  const int position = m_comboMode.GetCurSel();
  if (position == kModeCentered)
    m_pSurface->m_dwStyle |= BKGND_CENTERED;
  else if (position != kModeTiled)
    m_pSurface->m_dwStyle |= BKGND_STRETCHED;
  Invalidate(FALSE);
}

void CPageSelectBmp::OnBrowse() {
  // The current path, cut to 255 characters, is offered as the starting file name.
  CFileDialog dialog(TRUE, "BMP", m_strBitmap.Left(255), OFN_EXPLORER | OFN_OVERWRITEPROMPT,
                     "Windows Bitmaps(*.BMP)|*.bmp|All Files (*.*)|*.*||", GetParent());
  // A cancelled dialog, or no surface, leaves the box and the surface unchanged.
  if (dialog.DoModal() != IDOK || !m_pSurface) return;
  const CString path = dialog.GetPathName();
  HBITMAPBLOCK block = LoadBmpFile(path);
  if (!block) return;  // not a bitmap: nothing changes
  m_strBitmap = path;
  m_pSurface->SetBackgroundBitmap(path, block);
  // Puts the new path into the edit box after the surface already holds it.
  UpdateData(FALSE);
  Invalidate(FALSE);
}

void CPageSelectBmp::OnClear() {
  m_strBitmap.Empty();
  if (m_pSurface) m_pSurface->SetBackgroundBitmap(CString(), nullptr);
  Invalidate(FALSE);
  UpdateData(FALSE);
}

// A path typed into the box takes effect as soon as it names a bitmap that
// loads (relative paths also beside the surface file); an emptied box
// clears the bitmap; anything else (a path still being typed, a file that
// is not a bitmap) leaves the surface as it is.
void CPageSelectBmp::OnPathChanged() {
  if (!m_pSurface) return;
  GetDlgItemText(IDC_BITMAP_PATH, m_strBitmap);
  // An emptied box clears the bitmap, but only if the surface still names one.
  if (m_strBitmap.IsEmpty()) {
    if (m_pSurface->m_strBitmapFile.IsEmpty()) return;
    m_pSurface->SetBackgroundBitmap(CString(), nullptr);
    Invalidate(FALSE);
    return;
  }
  // A path equal to the stored one is not loaded again.
  if (m_strBitmap == m_pSurface->m_strBitmapFile) return;
  // Loading uses the path resolved against the surface's base folder, but the surface stores the
  // text as typed, relative or not.
  HBITMAPBLOCK block = LoadBmpFile(ResolveBesideFolder(m_strBitmap, m_pSurface->m_strBaseFolder));
  if (!block) return;
  m_pSurface->SetBackgroundBitmap(m_strBitmap, block);
  Invalidate(FALSE);
}

void CPageSelectBmp::OnPaint() {
  CPaintDC dc(this);
  DrawSurfacePreview(dc, m_pSurface, m_rcPreview);
}

}  // namespace corvane
