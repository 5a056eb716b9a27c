/*
 * Lets the user pick an icon for a hot cell from a file holding icons. The file edit box is the
 * source of truth: each change writes its text straight into the cell and runs FillIconList, which
 * extracts up to kMaxListedIcons icons into an owned handle array and an image list shown by the
 * list view. ReleaseIcons frees those before every refill and in the destructor. OnOK stores the
 * selected list position as the cell's icon index.
 */
#include "dialogs/PageCellSelectIcon.h"

#include <algorithm>
#include <new>

#include "surface/HotCell.h"
#include "system/dialogs/FileDialog.h"

namespace corvane {

IMPLEMENT_DYNAMIC(CPageCellSelectIcon, CPropertyPage)

const ScriptPageNames* CPageCellSelectIcon::GetScriptNames() const {
  static const ScriptPageNames names{
      "Icon",
      nullptr,
      {{{"file", "icon file"}, IDC_ICON_FILE}, {{"icon", "icons"}, IDC_ICON_LIST}, {{"browse"}, IDC_ICON_BROWSE}}};
  return &names;
}

BEGIN_MESSAGE_MAP(CPageCellSelectIcon, CPropertyPage)
ON_BN_CLICKED(IDC_ICON_BROWSE, OnBrowse)
ON_EN_CHANGE(IDC_ICON_FILE, OnIconFileChanged)
END_MESSAGE_MAP()

namespace {
constexpr UINT IDB_BROWSE_BUTTON = 126;
}

CPageCellSelectIcon::CPageCellSelectIcon() : CPropertyPage(IDD_CELL_SELECT_ICON) {}

CPageCellSelectIcon::~CPageCellSelectIcon() { ReleaseIcons(); }

void CPageCellSelectIcon::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_ICON_BROWSE, m_btnBrowse);
  DDX_Control(dx, IDC_ICON_LIST, m_listIcons);
}

BOOL CPageCellSelectIcon::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_btnBrowse.SetBitmapResource(IDB_BROWSE_BUTTON);
  if (m_pCell) {
    // Setting the file text refills the list and selects item 0; the cell's saved index then
    // replaces that selection.
    const int index = m_pCell->m_nIconIndex;
    if (CWnd* file = GetDlgItem(IDC_ICON_FILE)) file->SetWindowText(m_pCell->m_strIconFile);  // fills the list
    // An index outside the extracted icons, such as 5 when three were found, leaves item 0
    // selected.
    if (index >= 0 && index < m_nIconCount) {
      m_listIcons.SetItemState(index, LVIS_SELECTED_STATE | LVIS_FOCUSED_STATE,
                               LVIS_SELECTED_STATE | LVIS_FOCUSED_STATE);
      m_listIcons.EnsureVisible(index, FALSE);
    }
  }
  m_listIcons.SetFocus();
  return FALSE;  // the focus is set
}

BOOL CPageCellSelectIcon::OnSetActive() {
  BOOL result = CPropertyPage::OnSetActive();
  // The label page may have put the icon aside or given it back meanwhile.
  if (m_pCell && !m_bFirstSetActive) {
    CString shown;
    GetDlgItemText(IDC_ICON_FILE, shown);
    // The text is set only when it differs, since setting it refills the list and resets the
    // selection to item 0.
    if (shown != m_pCell->m_strIconFile)
      if (CWnd* file = GetDlgItem(IDC_ICON_FILE)) file->SetWindowText(m_pCell->m_strIconFile);
  }
  return result;
}

void CPageCellSelectIcon::OnIconFileChanged() {
  if (!m_pCell) return;
  // Written into the cell at once, so the label page sees the new icon file when it comes to the
  // front.
  GetDlgItemText(IDC_ICON_FILE, m_pCell->m_strIconFile);
  FillIconList();
}

void CPageCellSelectIcon::ReleaseIcons() {
  if (m_phIcons) {
    // Each non-null handle is destroyed before the array itself is freed; the count is zeroed even
    // when there was no array.
    for (int i = 0; i < m_nIconCount; ++i)
      if (m_phIcons[i]) DestroyIcon(m_phIcons[i]);
    delete[] m_phIcons;
    m_phIcons = nullptr;
  }
  m_nIconCount = 0;
  m_imageList.DeleteImageList();
}

void CPageCellSelectIcon::FillIconList() {
  m_listIcons.DeleteAllItems();
  // The list view lets go of the image list before ReleaseIcons deletes it.
  m_listIcons.SetImageList(nullptr, LVSIL_NORMAL);
  ReleaseIcons();
  if (!m_pCell || m_pCell->m_strIconFile.IsEmpty()) return;

  const CString file = ResolveBesideFolder(m_pCell->m_strIconFile, m_pCell->m_strBaseFolder);
  // With index -1 and no arrays, ExtractIconEx answers how many icons the file holds.
  const UINT count = ExtractIconExA(file, -1, nullptr, nullptr, 0);
  const int wanted = static_cast<int>(std::min<UINT>(count, kMaxListedIcons));
  if (wanted <= 0) return;

  // At least ten zeroed slots are allocated, so three wanted icons get ten; a failed allocation
  // leaves the list empty.
  m_phIcons = new (std::nothrow) HICON[static_cast<std::size_t>(std::max(wanted, 10))]();
  if (!m_phIcons) return;
  m_imageList.Create(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), ILC_COLOR, wanted, wanted);
  const UINT extracted = ExtractIconExA(file, 0, m_phIcons, nullptr, static_cast<UINT>(wanted));
  // Only slots actually filled are counted, never more than wanted.
  m_nIconCount = static_cast<int>(std::min<UINT>(extracted, static_cast<UINT>(wanted)));
  for (int i = 0; i < m_nIconCount; ++i) m_imageList.Add(m_phIcons[i]);

  m_listIcons.SetImageList(&m_imageList, LVSIL_NORMAL);
  m_listIcons.SetBkColor(0xFFFFFF);
  // Item i shows image i and carries no label.
  for (int i = 0; i < m_nIconCount; ++i) m_listIcons.InsertItem(i, "", i);
  if (m_nIconCount > 0) {
    m_listIcons.SetItemState(0, LVIS_SELECTED_STATE | LVIS_FOCUSED_STATE, LVIS_SELECTED_STATE | LVIS_FOCUSED_STATE);
    m_listIcons.EnsureVisible(0, TRUE);
  }
  m_listIcons.Invalidate();
}

void CPageCellSelectIcon::OnBrowse() {
  CString current;
  GetDlgItemText(IDC_ICON_FILE, current);
  // The dialog starts from the file currently typed and offers executables or all files.
  CFileDialog dialog(TRUE, nullptr, current, OFN_EXPLORER | OFN_OVERWRITEPROMPT, "(*.exe)|*.exe|(*.*)|*.*||", nullptr);
  if (dialog.DoModal() != IDOK) return;
  // Setting the text runs OnIconFileChanged, which writes the cell and refills the list.
  if (CWnd* file = GetDlgItem(IDC_ICON_FILE)) file->SetWindowText(dialog.GetPathName());
}

void CPageCellSelectIcon::OnOK() {
  if (!m_pCell) return;
  const int mark = m_listIcons.GetSelectionMark();
  // With no selection or an out-of-range mark the cell keeps its earlier index.
  if (mark >= 0 && mark < m_nIconCount) m_pCell->m_nIconIndex = mark;
}

}  // namespace corvane
