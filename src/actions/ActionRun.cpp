/*
 * Starts a program or document through the shell with parameters and a window state chosen from a
 * table. A run can also be a template load, set up by SetLoadTemplate, which runs the host
 * launcher with the load switch and a layout file as parameter. The profile stores the four fields
 * as they are. The registry stores the program and two parameters; for a template load the switch
 * is joined to the layout file on writing and taken off again on reading.
 */
#include "actions/ActionRun.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "actions/ActionRegKey.h"
#include "actions/WindowStateTable.h"
#include "container/ProfileValue.h"
#include "system/Desktop.h"
#include "system/Profile.h"
#include "system/Resources.h"

namespace corvane {

namespace {

constexpr UINT kRunTypeName = 48;

// A missing or empty key keeps the field as it was.
void ReadTextKey(const CString& file, const CString& section, LPCSTR key, CString& field) {
  CString value = ReadProfileText(file, section, key);
  if (!value.IsEmpty()) field = value;
}

void SetText(CActionRegKey& key, LPCSTR name, const CString& text) {
  key.SetValue(name, REG_SZ, text.GetString(), static_cast<DWORD>(text.GetLength()));
}

bool StartsWithNoCase(const CString& text, const char* prefix) {
  const int length = static_cast<int>(std::char_traits<char>::length(prefix));
  return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}

}  // namespace

// Keeps what follows the last backslash or slash: "C:\Tools\app.exe" gives "app.exe". A path with
// no separator, or one ending in a separator such as "Tools\", comes back whole.
CString GetFileNamePart(const CString& path) {
  const int separator = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  if (separator < 0 || separator == path.GetLength() - 1) return path;
  return path.Mid(separator + 1);
}

CActionRun::CActionRun() : CAction(ACTION_RUN) { BuildWindowStateTable(); }

CActionRun::CActionRun(const CActionRun& source)
    : CAction(source),
      m_strApplication(source.m_strApplication),
      m_strApplicationPath(source.m_strApplicationPath),
      m_strParameter(source.m_strParameter),
      m_nWindowState(source.m_nWindowState) {
  m_wKind = ACTION_RUN;
}

CActionRun::~CActionRun() = default;

CContainer* CActionRun::Clone() { return new (std::nothrow) CActionRun(*this); }

// Here the switch is kept in the application path field. For this kind, WriteRegistry writes
// Param01 empty and puts the switch in front of the parameter in Param02.
void CActionRun::SetLoadTemplate(const CString& layoutFile) {
  m_dwExtraType = RUN_LOAD_TEMPLATE;
  m_strApplication = kHostLauncher;
  m_strApplicationPath = kLoadSwitch;
  m_strParameter = layoutFile;
  m_nWindowState = 0;
}

int CActionRun::ReadContainer(const CString& file, const CString& section) {
  CAction::ReadContainer(file, section);
  ReadTextKey(file, section, "Application", m_strApplication);
  ReadTextKey(file, section, "ApplicationPath", m_strApplicationPath);
  ReadTextKey(file, section, "Parameter", m_strParameter);
  // A missing WindowState reads as index 0 of the window state table.
  m_nWindowState = static_cast<int>(GetPrivateProfileIntA(section, "WindowState", 0, file));
  return 1;
}

void CActionRun::WriteContainer(const CString& file, const CString& section) {
  CAction::WriteContainer(file, section);
  WriteProfileText(file, section, "Application", m_strApplication);
  WriteProfileText(file, section, "ApplicationPath", m_strApplicationPath);
  WriteProfileText(file, section, "Parameter", m_strParameter);
  WriteIntKey(file, section, "WindowState", m_nWindowState);
}

int CActionRun::WriteRegistry(HKEY parent, int index) {
  CActionRegKey key(parent, index, TRUE);
  if (m_dwExtraType == RUN_LOAD_TEMPLATE) {
    SetText(key, "Action", CString(kHostLauncher));
    SetText(key, "Param01", CString());
    // Built whole rather than in the shared 512-byte buffer, so that a long
    // path is never cut.
    SetText(key, "Param02", kLoadSwitch + m_strParameter);
  } else {
    SetText(key, "Action", m_strApplication);
    SetText(key, "Param01", m_strApplicationPath);
    SetText(key, "Param02", m_strParameter);
  }
  const int result = CAction::WriteRegistry(parent, index);
  key.Close();
  return result;
}

int CActionRun::ReadRegistry(HKEY parent, int index) {
  CActionRegKey key(parent, index, FALSE);
  const int result = CAction::ReadRegistry(parent, index);
  key.QueryText("Action", m_strApplication);
  key.QueryText("Param01", m_strApplicationPath);
  key.QueryText("Param02", m_strParameter);
  // The extra type is tested after the base read has run. For a template load, a Param02 that
  // starts with the switch in any case loses exactly the switch's characters (sizeof less the
  // terminating zero). Any other kind is marked RUN_PROGRAM.
  if (m_dwExtraType == RUN_LOAD_TEMPLATE) {
    // The switch comes off again; a parameter without it stays whole.
    if (StartsWithNoCase(m_strParameter, kLoadSwitch))
      m_strParameter = m_strParameter.Mid(static_cast<int>(sizeof kLoadSwitch) - 1);
  } else {
    m_dwExtraType = RUN_PROGRAM;
  }
  key.Close();
  return result;
}

int CActionRun::Execute(HWND window) {
  // The window state index is turned into a show command through the table; the parameter goes to
  // the shell as one text.
  ShellExecuteA(window, "open", m_strApplication, m_strParameter, nullptr, GetShowCommandAt(m_nWindowState));
  return 1;
}

int CActionRun::GetDescription(HKEY, CString& out, int) {
  // Only the program's file name is shown, followed by one blank and the parameter when there is
  // one: "C:\Tools\app.exe" with "-x" gives the type name, " -- app.exe -x".
  out = GetTypeName() + " -- " + GetFileNamePart(m_strApplication);
  if (!m_strParameter.IsEmpty()) {
    out += ' ';
    out += m_strParameter;
  }
  return out.GetLength();
}

CString CActionRun::GetTypeName() { return LoadResString(kRunTypeName); }

}  // namespace corvane
