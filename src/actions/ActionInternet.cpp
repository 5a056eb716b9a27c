/*
 * Opens an address through the shell. The address is kept as a service index plus the text without
 * that service's prefix. ComposeInternetAddress puts the prefix in front unless the address
 * already carries a scheme, and SplitInternetAddress undoes that for text read from the registry,
 * which stores only the composed form. The profile keeps the index and the bare address as two
 * keys instead.
 */
#include "actions/ActionInternet.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "actions/ActionRegKey.h"
#include "actions/ServiceTable.h"
#include "container/ProfileValue.h"
#include "system/Desktop.h"
#include "system/Profile.h"
#include "system/Resources.h"

namespace corvane {

namespace {

constexpr UINT kInternetTypeName = 49;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSchemeChar(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

}  // namespace

bool AddressHasScheme(const CString& address) {
  for (int service = 0; service < kPrefixedServiceCount; ++service) {
    const char* prefix = GetServicePrefixAt(service);
    const int length = static_cast<int>(std::strlen(prefix));
    if (address.Left(length).CompareNoCase(prefix) == 0 && address.GetLength() >= length) return true;
  }
  // scheme = letter *( letter / digit / "+" / "-" / "." ), then "://".
  if (!IsAsciiLetter(address[0])) return false;
  int i = 1;
  while (i < address.GetLength() && IsSchemeChar(address[i])) ++i;
  return address.Mid(i, 3) == "://";
}

CString ComposeInternetAddress(int service, const CString& address) {
  // An address with a scheme of its own is opened as it is, whatever service is chosen;
  // "host/page" with service 0 becomes service 0's prefix followed by "host/page".
  if (AddressHasScheme(address)) return address;
  return GetServicePrefixAt(service) + address;
}

// Prefixes are compared with case here, and the first one that matches decides. If putting it back
// does not give the text again, the loop stops and the whole text goes to SERVICE_OTHER; later
// prefixes are not tried.
void SplitInternetAddress(const CString& text, int& service, CString& address) {
  for (int candidate = 0; candidate < kPrefixedServiceCount; ++candidate) {
    const char* prefix = GetServicePrefixAt(candidate);
    const int length = static_cast<int>(std::strlen(prefix));
    if (text.Left(length) != prefix) continue;
    const CString rest = text.Mid(length);
    // "http://mailto:x" is not the web service with "mailto:x": that would
    // open "mailto:x".
    if (ComposeInternetAddress(candidate, rest) != text) break;
    service = candidate;
    address = rest;
    return;
  }
  service = SERVICE_OTHER;
  address = text;
}

CActionInternet::CActionInternet() : CAction(ACTION_INTERNET) { BuildServiceTable(); }

CActionInternet::CActionInternet(const CActionInternet& source)
    : CAction(source), m_nService(source.m_nService), m_strAddress(source.m_strAddress) {
  m_wKind = ACTION_INTERNET;
}

CActionInternet::~CActionInternet() = default;

CContainer* CActionInternet::Clone() { return new (std::nothrow) CActionInternet(*this); }

int CActionInternet::ReadContainer(const CString& file, const CString& section) {
  CAction::ReadContainer(file, section);
  // The key's name is spelt this way in every file.
  m_nService = static_cast<int>(GetPrivateProfileIntA(section, "Protocal", 0, file));
  // A missing or empty key keeps the address that was set.
  CString address = ReadProfileText(file, section, "URL");
  if (!address.IsEmpty()) m_strAddress = address;
  return 1;
}

void CActionInternet::WriteContainer(const CString& file, const CString& section) {
  CAction::WriteContainer(file, section);
  WriteIntKey(file, section, "Protocal", m_nService);
  WriteProfileText(file, section, "URL", m_strAddress);
}

CString CActionInternet::GetFullAddress() const { return ComposeInternetAddress(m_nService, m_strAddress); }

int CActionInternet::WriteRegistry(HKEY parent, int index) {
  CActionRegKey key(parent, index, TRUE);
  // The registry holds only the composed address, so on reading the service index is recovered
  // from it through SplitInternetAddress.
  const CString text = GetFullAddress();
  key.SetValue("Action", REG_SZ, text.GetString(), static_cast<DWORD>(text.GetLength()));
  const int result = CAction::WriteRegistry(parent, index);
  key.Close();
  return result;
}

int CActionInternet::ReadRegistry(HKEY parent, int index) {
  CActionRegKey key(parent, index, FALSE);
  const int result = CAction::ReadRegistry(parent, index);
  CString text;
  // A missing "Action" keeps the service and the address as they were.
  if (key.QueryText("Action", text)) SplitInternetAddress(text, m_nService, m_strAddress);
  key.Close();
  return result;
}

int CActionInternet::Execute(HWND window) {
  const CString address = GetFullAddress();
  // The web service's prefix alone opens the browser on its start page.
  if (address == GetServicePrefixAt(SERVICE_WEB))
    ShellExecuteA(window, "open", kBrowserProgram, nullptr, nullptr, SW_SHOWNORMAL);
  else
    ShellExecuteA(window, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
  return 1;
}

int CActionInternet::GetDescription(HKEY, CString& out, int) {
  // Only indices of prefixed services have a name: service name N and address "host" show as
  // N(host), while SERVICE_OTHER and any index out of range show the address alone.
  if (m_nService >= 0 && m_nService < kPrefixedServiceCount) {
    CString name;
    GetServiceNameAt(name, m_nService);
    out = name + "(" + m_strAddress + ")";
  } else {
    out = m_strAddress;
  }
  return out.GetLength();
}

CString CActionInternet::GetTypeName() { return LoadResString(kInternetTypeName); }

}  // namespace corvane
