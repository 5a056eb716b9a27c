#include "surface/Template.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "container/ProfileSections.h"
#include "container/ProfileValue.h"
#include "corvane/ListCtrl.h"
#include "macros/MacroAction.h"
#include "system/Profile.h"
#include "system/Resources.h"

namespace corvane {

namespace {

constexpr const char* kTemplateSection = "Template";

// The most macro sections a template reads, whatever its "Count" says: a
// damaged count (2147483647) would otherwise keep the host busy for hours
// looking for sections that are not there.
constexpr int kMaxTemplateMacros = 65535;

// The longest name a read takes: a buffer of 1,024 bytes read with a limit
// of 1,023.
constexpr size_t kNameReadLimit = 1022;

// Reads one name key: the stored text, or the default when the key is
// missing; a key present with an empty value gives the empty text.
CString ReadName(const CString& file, const char* key, const char* defaultText) {
  char buffer[1024];
  buffer[0] = '\0';
  GetPrivateProfileStringA(kTemplateSection, key, defaultText, buffer, kNameReadLimit + 1, file);
  return CString(buffer);
}

// "MacroSection.<position>", in a buffer of the caller's.
void FormatMacroSection(char (&name)[32], int position) {
  constexpr size_t kPrefix = sizeof "MacroSection." - 1;
  std::memcpy(name, "MacroSection.", kPrefix);
  FormatDecimal(name + kPrefix, position);
}

CString MacroSectionName(int position) {
  char name[32];
  FormatMacroSection(name, position);
  return CString(name);
}

}  // namespace

CTemplate::CTemplate() { m_nContainerType = CONTAINER_TEMPLATE; }

CTemplate::CTemplate(const CTemplate& source)
    : CContainer(source),
      m_strFileName(source.m_strFileName),
      m_strTemplateName(source.m_strTemplateName),
      m_strExeName(source.m_strExeName),
      m_strModuleName(source.m_strModuleName),
      m_strClassName(source.m_strClassName),
      m_unreadMacros(source.m_unreadMacros) {
  m_nContainerType = CONTAINER_TEMPLATE;
}

CTemplate::~CTemplate() = default;

CContainer* CTemplate::Clone() { return new (std::nothrow) CTemplate(*this); }

int CTemplate::ReadContainer(const CString& file, const CString&) {
  m_strFileName = file;
  m_strTemplateName = ReadName(file, "TemplateName", "Base");
  m_strExeName = ReadName(file, "ExeName", "NONE");
  m_strModuleName = ReadName(file, "ModuleName", "NONE");
  m_strClassName = ReadName(file, "ClassName", "NONE");
  int count = static_cast<int>(GetPrivateProfileIntA(kTemplateSection, "Count", 0, file));
  if (count > kMaxTemplateMacros) count = kMaxTemplateMacros;
  char section[32];
  std::vector<bool> kept(count > 0 ? static_cast<size_t>(count) + 1 : 0, false);
  bool skipped = false;
  for (int i = 1; i <= count; ++i) {
    FormatMacroSection(section, i);
    // A macro is kept only with actions, so a section without a "Count" of
    // one or more (a missing section above all) needs no macro made and
    // read: a damaged "Count" makes the loop run through many of them.
    if (static_cast<int>(GetPrivateProfileIntA(section, "Count", 0, file)) < 1) {
      skipped = true;
      continue;
    }
    CMacroAction* macro = new (std::nothrow) CMacroAction;
    if (!macro) break;
    if (macro->ReadContainer(file, CString(section)) != 0) {
      Add(macro);
      kept[static_cast<size_t>(i)] = true;
    } else {
      delete macro;
      skipped = true;
    }
  }
  m_unreadMacros.clear();
  if (skipped) FindUnreadMacros(file, kept);
  return 1;
}

// The sections of the macros the read did not take: "MacroSection.<i>" and
// "MacroSection.<i>.<j>" for each such i within the count, one group per
// macro.  (Only looked for when a macro was skipped: it lists every section
// of the file.)
void CTemplate::FindUnreadMacros(const CString& file, const std::vector<bool>& kept) {
  constexpr size_t kPrefix = sizeof "MacroSection." - 1;
  std::vector<std::pair<int, std::string>> found;
  for (std::string& name : ProfileSectionNames(file)) {
    if (name.size() <= kPrefix || CString(name.substr(0, kPrefix)).CompareNoCase("MacroSection.") != 0) continue;
    const char* digits = name.c_str() + kPrefix;
    char* end = nullptr;
    const long number = std::strtol(digits, &end, 10);
    if (end == digits || *digits < '0' || *digits > '9' || (*end != '\0' && *end != '.')) continue;
    if (number < 1 || number >= static_cast<long>(kept.size()) || kept[static_cast<size_t>(number)]) continue;
    found.emplace_back(static_cast<int>(number), std::move(name));
  }
  // One group per macro, its own section first.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.size() < b.second.size();
  });
  for (size_t i = 0; i < found.size(); ++i) {
    if (i == 0 || found[i].first != found[i - 1].first) m_unreadMacros.emplace_back();
    m_unreadMacros.back().push_back(std::move(found[i].second));
  }
}

void CTemplate::WriteContainer(const CString& file, const CString&) {
  m_strFileName = file;
  const int count = GetCount();
  // Before anything is written: the lines of the sections that macros and
  // actions move away from are taken, and the macros the read skipped go
  // aside, so that nothing the library did not read is written over.
  SectionCarry carry;
  for (int i = 0; i < count; ++i)
    if (auto* macro = dynamic_cast<CMacroAction*>(GetAt(i)))
      macro->TakeMovedSections(*SectionCarry::Active(), file, MacroSectionName(i + 1));
  for (const std::vector<std::string>& group : m_unreadMacros) KeepUnreadSections(file, group);
  m_unreadMacros.clear();

  // A name that the read cut (over 1,022 characters) stays whole in the file
  // while it is unchanged.
  WriteProfileStringKeepingLonger(file, kTemplateSection, "TemplateName", m_strTemplateName, kNameReadLimit);
  WriteProfileStringKeepingLonger(file, kTemplateSection, "ExeName", m_strExeName, kNameReadLimit);
  WriteProfileStringKeepingLonger(file, kTemplateSection, "ModuleName", m_strModuleName, kNameReadLimit);
  WriteProfileStringKeepingLonger(file, kTemplateSection, "ClassName", m_strClassName, kNameReadLimit);
  WriteProfileCountKeepingLarger(file, kTemplateSection, "Count", count, kMaxTemplateMacros);
  for (int i = 0; i < count; ++i) {
    CContainer* macro = GetAt(i);
    if (macro) macro->WriteContainer(file, MacroSectionName(i + 1));
  }
}

void CTemplate::ControlSetup(CListCtrl* list) {
  if (!list) return;
  list->InsertColumn(0, LoadResString(IDS_COLUMN_ITEM), LVCFMT_LEFT, 40);
  list->InsertColumn(1, LoadResString(IDS_COLUMN_APPLICATION_TITLE), LVCFMT_LEFT, 144);
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
}

void CTemplate::ControlInsertItem(CListCtrl* list, int index) {
  if (!list || !ResolveIndex(index)) return;
  auto* macro = dynamic_cast<CMacroAction*>(GetAt(index));
  if (!macro) return;
  CString id;
  id.Format("%d", macro->m_nID);
  list->SetItemText(index, 0, id);
  list->SetItemText(index, 1, macro->GetAliasString());
}

void CTemplate::ControlItemChanged(CListCtrl* list, int column, int index) {
  if (!list || !ResolveIndex(index)) return;
  CContainer* macro = GetAt(index);
  if (!macro) return;
  macro->SetAliasString(list->GetItemText(index, column));
}

int CTemplate::GetAliasField(CListCtrl*) { return 1; }

int CTemplate::OnInsertNew(int index) {
  const int count = GetCount();
  int position = (index == -1 ? m_nCurSel : index);
  // Computed in 64 bits so that the largest position cannot overflow.
  long long insert = static_cast<long long>(position) + 1;
  if (insert == -1 || insert > count || insert < 0) insert = count;
  CMacroAction* macro = new (std::nothrow) CMacroAction;
  if (!macro) return 0;
  InsertAt(static_cast<int>(insert), macro);
  m_nCurSel = static_cast<int>(insert);
  return 1;
}

void CTemplate::Play(void* parameter) {
  // The key travels as a pointer-sized value; only its low 32 bits are an
  // identifier.
  const int key = static_cast<int>(reinterpret_cast<std::intptr_t>(parameter));
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    auto* macro = dynamic_cast<CMacroAction*>(GetAt(i));
    if (macro && macro->m_nID == key) {
      macro->Play(nullptr);
      return;
    }
  }
}

}  // namespace corvane
