/*
 * Checks how a template reads and writes its profile file: names and their defaults, macro
 * sections bounded by the template's count, the sections written back, and where a new macro is
 * inserted. Other tests cover the list control's columns and editing, playing the first macro
 * whose ID matches a key through the exported calls, deep cloning, and a collection that loads a
 * folder's base template first and then its other .tmp files. MacroSection builds the file text
 * the tests read, and MacroAliases reports what a read produced.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "actions/Action.h"
#include "corvane/Corvane.h"
#include "corvane/ListCtrl.h"
#include "macros/MacroAction.h"
#include "support/TestSupport.h"
#include "surface/Template.h"
#include "surface/TemplateCollect.h"
#include "system/Desktop.h"
#include "system/Profile.h"
#include "system/RecordingDesktop.h"
#include "system/Resources.h"

namespace corvane {
namespace {

using Strings = std::vector<std::string>;

// A macro section holding one text action whose alias names the macro.
std::string MacroSection(int position, int id, const std::string& alias) {
  // Sections are named by position in the file, not by ID; the one action section is .01, a Type=3
  // action whose alias is the macro's alias followed by " key".
  const std::string name = "MacroSection." + std::to_string(position);
  return "[" + name + "]\nID=" + std::to_string(id) + "\nAlias=" + alias + "\nCount=1\n[" + name +
         ".01]\nType=3\nAlias=" + alias + " key\n";
}

Strings MacroAliases(CContainer& parent) {
  Strings out;
  for (int i = 0; i < parent.GetCount(); ++i) out.push_back(parent.GetAt(i)->m_strAlias.GetString());
  return out;
}

class TemplateTest : public ::testing::Test {
 protected:
  void Write(const std::string& text) { test::WriteFile(file, text); }
  // Reads one key straight from the file, giving "<missing>" when the section or key is absent;
  // longer values are cut to the buffer.
  std::string Value(const char* section, const char* key) {
    char buffer[2048];
    GetPrivateProfileStringA(section, key, "<missing>", buffer, sizeof buffer, file.c_str());
    return buffer;
  }

  test::TempDir dir;
  std::string file = dir.file("word.tmp");
};

TEST_F(TemplateTest, ReadsNamesWithTheirDefaults) {
  struct Case {
    const char* content;
    const char* name;
    const char* exe;
  };
  const std::string longValue(2000, 'x');
  // An absent name becomes Base and an absent executable NONE, while a name that is present but
  // empty stays empty; an empty file reads like the first case.
  const Case cases[] = {
      {"[Template]\nCount=0\n", "Base", "NONE"},
      {"[Template]\nTemplateName=\nExeName=WINWORD.EXE\n", "", "WINWORD.EXE"},
      {"", "Base", "NONE"},
  };
  for (const Case& c : cases) {
    Write(c.content);
    CTemplate item;
    // A read returns 1 even when the file holds nothing, and the second argument plays no part.
    EXPECT_EQ(item.ReadContainer(file.c_str(), "ignored"), 1);
    EXPECT_EQ(item.m_strTemplateName, c.name) << c.content;
    EXPECT_EQ(item.m_strExeName, c.exe) << c.content;
    EXPECT_EQ(item.m_strModuleName, "NONE");
    EXPECT_EQ(item.m_strClassName, "NONE");
    EXPECT_EQ(item.m_strFileName, file.c_str());
    EXPECT_EQ(item.GetCount(), 0);
  }
  Write("[Template]\nClassName=" + longValue + "\n");
  CTemplate item;
  item.ReadContainer(file.c_str(), "");
  // A value of 2000 characters comes back cut to 1022.
  EXPECT_EQ(item.m_strClassName.GetLength(), 1022);

  CTemplate missing;
  // A file that does not exist still reads with every default and keeps its path.
  EXPECT_EQ(missing.ReadContainer(dir.file("none.tmp").c_str(), ""), 1);
  EXPECT_EQ(missing.m_strTemplateName, "Base");
  EXPECT_EQ(missing.m_strFileName, dir.file("none.tmp").c_str());
}

TEST_F(TemplateTest, CountBoundsTheMacroSectionsAndEmptyMacrosAreDropped) {
  // Count=4 limits the read to sections .1 to .4. Section .2 is absent, .4 has no actions and is
  // dropped, .5 lies past the count, and .01 is not the name of .1, so only one and three remain.
  Write("[Template]\nCount=4\n" + MacroSection(1, 10, "one") + MacroSection(3, 30, "three") +
        "[MacroSection.4]\nID=40\nCount=0\n" + MacroSection(5, 50, "beyond") +
        "[MacroSection.01]\nID=1\nCount=1\n[MacroSection.01.01]\nType=3\n");
  CTemplate item;
  item.ReadContainer(file.c_str(), "");
  EXPECT_EQ(MacroAliases(item), (Strings{"one", "three"}));
  EXPECT_EQ(static_cast<CMacroAction*>(item.GetAt(1))->m_nID, 30);
  // Reading again appends.
  item.ReadContainer(file.c_str(), "");
  // The two macros are added after the two already there.
  EXPECT_EQ(item.GetCount(), 4);
}

TEST_F(TemplateTest, WritesTheFormatAndLeavesStaleSectionsAlone) {
  CTemplate fresh;
  fresh.WriteContainer(file.c_str(), "");
  // A fresh template writes every name key empty and a count of 0, with CRLF line ends.
  EXPECT_EQ(test::ReadFile(file),
            "[Template]\r\nTemplateName=\r\nExeName=\r\nModuleName=\r\nClassName=\r\nCount=0\r\n");

  std::string five = "[Template]\nCount=5\n";
  for (int i = 1; i <= 5; ++i) five += MacroSection(i, i, "m" + std::to_string(i));
  Write(five);
  CTemplate item;
  item.ReadContainer(file.c_str(), "");
  ASSERT_EQ(item.GetCount(), 5);
  item.m_strTemplateName = "Writer";
  item.m_strExeName = "WINWORD.EXE";
  // The test deletes the last three macros itself and then drops their slots, leaving m1 and m2.
  delete item.GetAt(4);
  delete item.GetAt(3);
  delete item.GetAt(2);
  item.RemoveAt(2, 3);
  item.WriteContainer(file.c_str(), "");
  EXPECT_EQ(Value("Template", "Count"), "2");
  EXPECT_EQ(Value("Template", "TemplateName"), "Writer");
  EXPECT_EQ(Value("MacroSection.5", "ID"), "5");  // stale, still there
  CTemplate back;
  back.ReadContainer(file.c_str(), "");
  // The stale sections are not read back because Count now says 2.
  EXPECT_EQ(MacroAliases(back), (Strings{"m1", "m2"}));
  EXPECT_EQ(back.m_strExeName, "WINWORD.EXE");
  auto* action = dynamic_cast<CAction*>(back.GetAt(1)->GetAt(0));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->m_strActionAlias, "m2 key");
}

TEST_F(TemplateTest, OnInsertNewPlacesTheMacroAfterThePosition) {
  struct Case {
    int children, curSel, position, expectedIndex;
  };
  // Position -1 means after the current selection, or the front when nothing is selected, so
  // selection 1 gives index 2. Any other position inserts after itself (0 gives 1), and one
  // outside the list appends, as 5 and -7 do with three macros.
  const Case cases[] = {
      {0, -1, -1, 0}, {3, -1, -1, 0}, {3, 1, -1, 2}, {3, 0, 5, 3}, {3, 0, 0, 1}, {3, 0, -7, 3},
  };
  for (const Case& c : cases) {
    CTemplate item;
    for (int i = 0; i < c.children; ++i) item.Add(new CMacroAction);
    item.m_nCurSel = c.curSel;
    // The new macro becomes the selection and has ID -1 and no actions.
    EXPECT_EQ(item.OnInsertNew(c.position), 1);
    ASSERT_EQ(item.GetCount(), c.children + 1);
    EXPECT_EQ(item.m_nCurSel, c.expectedIndex) << "position " << c.position;
    auto* inserted = dynamic_cast<CMacroAction*>(item.GetAt(c.expectedIndex));
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(inserted->m_nID, -1);
    EXPECT_EQ(inserted->GetCount(), 0);
  }
}

TEST_F(TemplateTest, ListShowsIdentifierAndAlias) {
  CTemplate item;
  item.Add(new CMacroAction);
  auto* second = new CMacroAction;
  second->m_nID = 12;
  second->m_strAlias = "Save";
  item.Add(second);
  CListCtrl list;
  // This style must survive setup, which adds bits to it rather than replacing it.
  list.SetExtendedStyle(0x100);
  item.ControlSetup(&list);
  ASSERT_EQ(list.GetColumnCount(), 2);
  EXPECT_EQ(list.GetColumnHeading(0), LoadResString(102));
  EXPECT_EQ(list.GetColumnWidth(0), 40);
  EXPECT_EQ(list.GetColumnWidth(1), 144);
  EXPECT_EQ(list.GetExtendedStyle(), 0x121u);
  // The alias is edited in column 1.
  EXPECT_EQ(item.GetAliasField(&list), 1);
  list.InsertItem(0, "");
  list.InsertItem(1, "");
  item.ControlInsertItem(&list, 0);
  item.ControlInsertItem(&list, 1);
  item.ControlInsertItem(&list, 2);  // no macro there: nothing
  EXPECT_EQ(list.GetItemText(0, 0), "-1");
  EXPECT_EQ(list.GetItemText(1, 0), "12");
  EXPECT_EQ(list.GetItemText(1, 1), "Save");
  list.SetItemText(1, 1, "Save as");
  // An edit of the alias cell is copied into the macro on that row.
  item.ControlItemChanged(&list, 1, 1);
  EXPECT_EQ(second->m_strAlias, "Save as");
  item.m_nCurSel = -1;
  item.ControlItemChanged(&list, 1, -1);  // no selection: nothing
  EXPECT_EQ(second->m_strAlias, "Save as");
}

TEST_F(TemplateTest, PlayStartsTheFirstMacroWithTheKey) {
  RecordingDesktop desktop;
  ScopedDesktopBackend scope{desktop};
  desktop.SetActive(WindowFromNumber(7));
  // The macros at positions 2 and 4 both have ID 5, so a key of 5 must start only the first of
  // them, b.
  Write("[Template]\nCount=4\n" + MacroSection(1, 1, "a") + MacroSection(2, 5, "b") + MacroSection(3, 2, "c") +
        MacroSection(4, 5, "d"));
  void* item = ACTCreateContainer(CORVANE_TYPE_TEMPLATE);
  ASSERT_EQ(ACTReadContainer(item, file.c_str()), 1);
  ACTPlay(item, reinterpret_cast<void*>(99));  // no macro has it
  ACTPlay(item, reinterpret_cast<void*>(5));
  auto* second = static_cast<CMacroAction*>(ACTGetAt(item, 1));
  // Waits up to about one second (500 tries of 2 ms) for the started macro to finish.
  for (int i = 0; i < 500 && !second->IsIdle(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ACTDeleteContainer(item);  // waits for the playback
  // One macro played: its one hot key pressed "0" (the default key) once.
  int keyDowns = 0;
  for (const auto& call : desktop.Calls())
    if (call.fn == "keybd_event" && (call.Number("flags") & 2) == 0) ++keyDowns;
  EXPECT_EQ(keyDowns, 1);
}

TEST_F(TemplateTest, CloneCopiesEverything) {
  Write("[Template]\nTemplateName=Draw\nExeName=paint.exe\nModuleName=PAINT\nClassName=PaintWnd\nCount=1\n" +
        MacroSection(1, 3, "x"));
  CTemplate source;
  source.ReadContainer(file.c_str(), "");
  std::unique_ptr<CContainer> copy(source.Clone());
  auto* clone = dynamic_cast<CTemplate*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->m_nContainerType, 257);
  EXPECT_EQ(clone->m_strFileName, source.m_strFileName);
  EXPECT_EQ(clone->m_strTemplateName, "Draw");
  EXPECT_EQ(clone->m_strExeName, "paint.exe");
  EXPECT_EQ(clone->m_strModuleName, "PAINT");
  EXPECT_EQ(clone->m_strClassName, "PaintWnd");
  ASSERT_EQ(clone->GetCount(), 1);
  // The clone holds its own macros, and changing the copy's alias and executable name below leaves
  // the source alone.
  EXPECT_NE(clone->GetAt(0), source.GetAt(0));
  clone->GetAt(0)->m_strAlias = "changed";
  clone->m_strExeName = "other.exe";
  EXPECT_EQ(source.GetAt(0)->m_strAlias, "x");
  EXPECT_EQ(source.m_strExeName, "paint.exe");
}

TEST(TemplateCollectTest, LoadsTheBaseFirstAndOnlyExactTmpFiles) {
  CORVANE_SKIP_ON_WINDOWS("file names that differ only in letter case are one file on Windows");
  test::TempDir dir;
  auto make = [&](const std::string& name, const std::string& title) {
    test::WriteFile(dir.file(name), "[Template]\nTemplateName=" + title + "\nCount=0\n");
  };
  make("writer.tmp", "Writer");
  make("draw.tmp", "Draw");
  make("notes.TMP", "upper case extension");
  make("Base.tmp", "not the base");
  make("tmp", "no dot");
  // Only files named exactly *.tmp count: notes.TMP, a file named tmp and a folder named
  // folder.tmp are all passed over.
  std::filesystem::create_directory(dir.file("folder.tmp"));

  CTemplateCollect withoutBase;
  // Without base.tmp the folder reads as a failure and nothing is loaded.
  EXPECT_EQ(withoutBase.ReadContainer(dir.path().string().c_str(), ""), 0);
  EXPECT_EQ(withoutBase.GetCount(), 0);

  make("base.tmp", "Base");
  void* collection = ACTCreateContainer(CORVANE_TYPE_TEMPLATE_COLLECTION);
  ASSERT_EQ(ACTReadContainer(collection, dir.path().string().c_str()), 1);
  Strings titles;
  for (int i = 0; i < ACTGetCount(collection); ++i)
    titles.push_back(static_cast<CTemplate*>(ACTGetAt(collection, i))->m_strTemplateName.GetString());
  // base.tmp comes first; Base.tmp, draw.tmp and writer.tmp follow in byte order of their names,
  // uppercase before lowercase.
  EXPECT_EQ(titles, (Strings{"Base", "not the base", "Draw", "Writer"}));
  EXPECT_EQ(ACTReadContainer(collection, dir.path().string().c_str()), 1);
  // Reading again appends a second set of four.
  EXPECT_EQ(ACTGetCount(collection), 8);
  void* copy = ACTClone(collection);
  EXPECT_EQ(ACTGetCount(copy), 8);
  ACTDeleteContainer(copy);
  ACTDeleteContainer(collection);

  CTemplateCollect missing;
  // A folder that does not exist reads as 0.
  EXPECT_EQ(missing.ReadContainer(dir.file("no such folder").c_str(), ""), 0);
}

}  // namespace
}  // namespace corvane
