/*
 * Runs an open or save file dialog and reads its answer. DoModal hands the dialog to this thread's
 * scripted session when there is one, else to the platform; whichever answers stores the path
 * through SetChosenPath. The name, extension and title accessors all cut that stored path after
 * its last slash of either kind. GetFilterPairs splits the bar-separated filter into description
 * and pattern pairs.
 */
#include "system/dialogs/FileDialog.h"

#include "system/PlatformDialogs.h"
#include "system/dialogs/DialogUser.h"

namespace corvane {

IMPLEMENT_DYNAMIC(CFileDialog, CCmdTarget)

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : m_bOpenFileDialog(openFileDialog),
      m_strDefExt(defaultExtension),
      m_strInitialFile(fileName),
      m_dwFlags(flags),
      m_strFilter(filter),
      m_pParentWnd(parent) {}

int CFileDialog::DoModal() {
  if (DialogSession* session = CurrentDialogSession()) return session->RunFileDialog(*this);
  // Any platform result but IDOK is reported as IDCANCEL.
  return RunPlatformFileDialog(*this) == IDOK ? IDOK : IDCANCEL;
}

namespace {
int NameStart(const CString& path) {
  // Either separator counts. With neither, both searches give -1 and the name starts at 0.
  // Example: "C:\a/b.txt" gives 5.
  int slash = path.ReverseFind('\\');
  int other = path.ReverseFind('/');
  return (slash > other ? slash : other) + 1;
}
}  // namespace

CString CFileDialog::GetFileName() const { return m_strPathName.Mid(NameStart(m_strPathName)); }

CString CFileDialog::GetFileExt() const {
  CString name = GetFileName();
  // Only the name is searched for a dot, so "dir.x/readme" has no extension and its title is
  // "readme".
  int dot = name.ReverseFind('.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  CString name = GetFileName();
  int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}

std::vector<std::pair<CString, CString>> CFileDialog::GetFilterPairs() const {
  std::vector<std::pair<CString, CString>> pairs;
  std::vector<CString> parts;
  CString part;
  for (int i = 0; i < m_strFilter.GetLength(); ++i) {
    char c = m_strFilter[i];
    if (c == '|') {
      parts.push_back(part);
      part.Empty();
    } else {
      part += c;
    }
  }
  // A last part without a closing bar is kept; a trailing bar adds no empty part.
  if (!part.IsEmpty()) parts.push_back(part);
  // An odd last part has no pattern and is dropped. Two empty parts at a pair's position end the
  // list.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].IsEmpty() && parts[i + 1].IsEmpty()) break;
    pairs.emplace_back(parts[i], parts[i + 1]);
  }
  return pairs;
}

void CFileDialog::SetChosenPath(const char* path, bool existingFile) {
  m_strPathName = path;
  // The default extension is added only for a new file with a nonempty default and path and no dot
  // in the name. Example: with "txt", "C:\v1.2\notes" becomes "C:\v1.2\notes.txt".
  if (!existingFile && !m_strDefExt.IsEmpty() && !m_strPathName.IsEmpty() && GetFileName().Find('.') < 0)
    m_strPathName += CString(".") + m_strDefExt;
}

}  // namespace corvane
