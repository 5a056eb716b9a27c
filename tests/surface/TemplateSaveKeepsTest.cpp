// A template save keeps what its read did not take: macros and actions of a
// kind this library does not know, macros without a count, action sections
// of a damaged macro header, keys that another program added, and values
// longer than a read takes.  What the library read itself is written as
// before, and the file reads the same afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/Action.h"
#include "actions/ActionText.h"
#include "container/ProfileSections.h"
#include "macros/MacroAction.h"
#include "support/TestSupport.h"
#include "surface/Surface.h"
#include "surface/Template.h"
#include "system/Profile.h"
#include "system/ProfileStore.h"
#include "system/WriteBatch.h"

namespace corvane {
namespace {

using Lines = std::vector<std::string>;

class TemplateSaveKeeps : public ::testing::Test {
 protected:
  void TearDown() override { ProfileStore::Reset(); }
  void Write(const std::string& text) {
    test::WriteFile(file, text);
    ProfileStore::Reset();
  }
  Lines Section(const std::string& name) { return ProfileSectionLines(file.c_str(), name.c_str()); }
  std::string Value(const char* section, const char* key) {
    std::vector<char> buffer(4 << 20);
    GetPrivateProfileStringA(section, key, "<missing>", buffer.data(), static_cast<DWORD>(buffer.size()),
                             file.c_str());
    return buffer.data();
  }
  // Reads the file into a template, lets change edit it and saves it back.
  template <typename Change>
  void Edit(Change change) {
    CTemplate edited;
    edited.ReadContainer(file.c_str(), "");
    change(edited);
    {
      WriteBatch batch;  // (one save, as an exported call makes it)
      edited.WriteContainer(file.c_str(), "");
    }
    ProfileStore::Reset();
  }
  // What a read of the file gives: each macro as ID, alias and the aliases
  // of its actions.
  Lines Read() {
    CTemplate read;
    read.ReadContainer(file.c_str(), "");
    Lines out;
    for (int i = 0; i < read.GetCount(); ++i) {
      auto* macro = dynamic_cast<CMacroAction*>(read.GetAt(i));
      std::string line = std::to_string(macro->m_nID) + " " + macro->m_strAlias.GetString() + ":";
      for (int j = 0; j < macro->GetCount(); ++j)
        line += " " + std::string(dynamic_cast<CAction*>(macro->GetAt(j))->m_strActionAlias.GetString());
      out.push_back(line);
    }
    return out;
  }
  static CAction* TextAction(const char* alias) {
    auto* action = new CActionText;
    action->m_strActionAlias = alias;
    action->m_strText = "hi";
    return action;
  }

  test::TempDir dir;
  std::string file = dir.file("u.tmp");
};

// A hot-key macro section with its actions' aliases.
std::string Macro(int position, int id, const std::vector<std::string>& actions, const std::string& extra = "") {
  const std::string name = "MacroSection." + std::to_string(position);
  std::string text = "[" + name + "]\nID=" + std::to_string(id) + "\nCount=" + std::to_string(actions.size()) + "\n" +
                     extra;
  for (size_t i = 0; i < actions.size(); ++i) {
    char number[24];
    std::snprintf(number, sizeof number, "%02zu", i + 1);
    text += "[" + name + "." + number + "]\nType=3\nAlias=" + actions[i] + "\nCtrl=1\nchar=83\n";
  }
  return text;
}

// Each case is a template of three macros whose second the read skips; the
// save after an edit of the first must keep the second whole, aside, and the
// third (now written as the second) with its own keys.
TEST_F(TemplateSaveKeeps, WhatTheReadSkippedIsKeptAsideAndReadsAsBefore) {
  struct Case {
    const char* name;
    std::string skipped;  // the sections of macro 2
    Lines kept;            // the names of the sections that must be kept, with their lines
  };
  const Case cases[] = {
      {"an action of an unknown kind",
       "[MacroSection.2]\nID=2\nAlias=eight\nCount=1\n[MacroSection.2.01]\nType=8\nWhatever=x\n",
       {"MacroSection.2", "MacroSection.2.01"}},
      {"a count of 0", "[MacroSection.2]\nID=2\nAlias=empty\nCount=0\n", {"MacroSection.2"}},
      {"a negative count",
       "[MacroSection.2]\nID=2\nAlias=negative\nCount=-3\n[MacroSection.2.01]\nType=3\nAlias=a\n",
       {"MacroSection.2", "MacroSection.2.01"}},
      {"a damaged header", "MacroSection.2]\nID=2\nCount=1\n[MacroSection.2.01]\nType=3\nAlias=orphan\n",
       {"MacroSection.2.01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("[Template]\nTemplateName=U\nCount=3\n" + Macro(1, 1, {"one"}) + c.skipped +
          Macro(3, 3, {"three"}, "Color=blue\n"));
    std::vector<Lines> before;
    for (const std::string& section : c.kept) before.push_back(Section(section));
    const Lines readBefore = Read();
    ASSERT_EQ(readBefore, (Lines{"1 : one", "3 : three"}));

    Edit([](CTemplate& t) { dynamic_cast<CMacroAction*>(t.GetAt(0))->Add(TextAction("new")); });

    EXPECT_EQ(Read(), (Lines{"1 : one new", "3 : three"}));
    for (size_t i = 0; i < c.kept.size(); ++i)
      EXPECT_EQ(Section("Unread.1." + c.kept[i]), before[i]) << c.kept[i];
    // The third macro is the second now, with the key another program gave it.
    EXPECT_EQ(Value("MacroSection.2", "Color"), "blue");
    EXPECT_EQ(Value("MacroSection.2", "Alias"), "<missing>");
    EXPECT_EQ(Value("MacroSection.2.01", "Alias"), "three");
    EXPECT_EQ(Value("MacroSection.2.01", "Whatever"), "<missing>");

    // A second save finds nothing more to keep.
    const std::string saved = test::ReadFile(file);
    Edit([](CTemplate&) {});
    EXPECT_EQ(test::ReadFile(file), saved);
  }
}

// An action the read skipped inside the edited macro is kept, the actions
// after it take their own keys along, and an action replaced by one of
// another kind leaves none of its keys behind.
TEST_F(TemplateSaveKeeps, InsideTheEditedMacro) {
  Write("[Template]\nCount=1\n[MacroSection.1]\nID=1\nAlias=m\nCount=4\n"
        "[MacroSection.1.01]\nType=3\nAlias=first\nCtrl=1\nchar=83\n"
        "[MacroSection.1.02]\nType=8\nAlias=unknown\nSpeed=9\n"
        "[MacroSection.1.03]\nType=3\nAlias=third\nchar=84\nNote=kept with it\n"
        "[MacroSection.1.04]\nType=3\nAlias=fourth\nAlt=1\nchar=85\n");
  const Lines unknown = Section("MacroSection.1.02");
  Edit([](CTemplate& t) {
    auto* macro = dynamic_cast<CMacroAction*>(t.GetAt(0));
    // The first action becomes a text action; the alias of the macro goes.
    CContainer* old = macro->GetAt(0);
    macro->SetAt(0, TextAction("text now"));
    delete old;
    macro->m_strAlias = "";
  });
  EXPECT_EQ(Read(), (Lines{"1 : text now third fourth"}));
  EXPECT_EQ(Section("Unread.1.MacroSection.1.02"), unknown);
  EXPECT_EQ(Value("MacroSection.1", "Alias"), "<missing>");
  EXPECT_EQ(Value("MacroSection.1.01", "Ctrl"), "<missing>");
  EXPECT_EQ(Value("MacroSection.1.01", "char"), "<missing>");
  EXPECT_EQ(Value("MacroSection.1.02", "Note"), "kept with it");
  EXPECT_EQ(Value("MacroSection.1.02", "Speed"), "<missing>");
  EXPECT_EQ(Value("MacroSection.1.03", "Alt"), "1");
  EXPECT_EQ(Value("MacroSection.1.03", "Note"), "<missing>");
  EXPECT_EQ(Value("MacroSection.1", "Count"), "3");
}

// Macros that change places (one inserted before them) keep their own
// sections' keys, also when two trade places.
TEST_F(TemplateSaveKeeps, MacrosThatMoveTakeTheirKeysAlong) {
  Write("[Template]\nCount=2\n" + Macro(1, 1, {"a"}, "Mine=1\n") + Macro(2, 2, {"b"}, "Mine=2\n"));
  Edit([](CTemplate& t) {
    CContainer* first = t.GetAt(0);
    t.SetAt(0, t.GetAt(1));
    t.SetAt(1, first);
    t.m_nCurSel = -1;
    t.OnInsertNew(-1);  // (no selection: a new empty macro goes in front)
    dynamic_cast<CMacroAction*>(t.GetAt(0))->Add(TextAction("new"));
  });
  EXPECT_EQ(Read(), (Lines{"-1 : new", "2 : b", "1 : a"}));
  EXPECT_EQ(Value("MacroSection.1", "Mine"), "<missing>");
  EXPECT_EQ(Value("MacroSection.2", "Mine"), "2");
  EXPECT_EQ(Value("MacroSection.3", "Mine"), "1");
  EXPECT_EQ(Value("MacroSection.3.01", "Ctrl"), "1");
}

// Values longer than a read takes stay whole when the save writes other
// parts; a changed value is written as it is.
TEST_F(TemplateSaveKeeps, LongValuesAReadCutStayWhole) {
  const std::string name(2000, 'n'), alias(1500, 'a'), text(1500000, 't');
  Write("[Template]\nTemplateName=" + name + "\nExeName=W.EXE\nCount=1\n[MacroSection.1]\nID=1\nAlias=" + alias +
        "\nCount=1\n[MacroSection.1.01]\nType=4\nAlias=" + alias + "\nText=" + text + "\n");
  Edit([](CTemplate& t) {
    EXPECT_EQ(t.m_strTemplateName.GetLength(), 1022);
    t.m_strExeName = "OTHER.EXE";
  });
  EXPECT_EQ(Value("Template", "TemplateName"), name);
  EXPECT_EQ(Value("Template", "ExeName"), "OTHER.EXE");
  EXPECT_EQ(Value("MacroSection.1", "Alias"), alias);
  EXPECT_EQ(Value("MacroSection.1.01", "Text"), text);
  Edit([](CTemplate& t) { t.m_strTemplateName = "short"; });
  EXPECT_EQ(Value("Template", "TemplateName"), "short");
}

// A count above what a read takes stays while everything the read could take
// is still there.
TEST_F(TemplateSaveKeeps, CountsAboveTheLimitsStay) {
  std::string surface = "[Template]\nDimention=1000,1000\nCount=300\n";
  for (int i = 1; i <= 300; ++i) {
    char section[16];
    std::snprintf(section, sizeof section, "FKey.%02d", i);
    surface += "[" + std::string(section) + "]\nID=" + std::to_string(i) + "\n";
  }
  const std::string path = dir.file("big.tmt");
  test::WriteFile(path, surface);
  CSurface read;
  read.ReadContainer(path.c_str(), "");
  EXPECT_EQ(read.GetCount(), 256);
  {
    WriteBatch batch;
    read.WriteContainer(path.c_str(), "");
  }
  ProfileStore::Reset();
  EXPECT_EQ(GetPrivateProfileIntA("Template", "Count", 0, path.c_str()), 300u);
  EXPECT_EQ(GetPrivateProfileIntA("FKey.300", "ID", 0, path.c_str()), 300u);
}

// A surface whose count is larger than its cells writes only the cells that
// exist, or that have been given something since.
TEST_F(TemplateSaveKeeps, ASurfaceWritesOnlyTheCellsThatExist) {
  const std::string path = dir.file("s.tmt");
  test::WriteFile(path, "[Template]\nDimention=1000,1000\nCount=5\n[FKey.02]\nID=7\nAlias=two\n");
  CSurface surface;
  surface.ReadContainer(path.c_str(), "");
  ASSERT_EQ(surface.GetCount(), 5);
  surface.GetCell(3, FALSE)->SetAliasString("four");
  surface.WriteContainer(path.c_str(), "");
  ProfileStore::Reset();
  const Lines names = ProfileSectionNames(path.c_str());
  EXPECT_EQ(names, (Lines{"Template", "FKey.02", "FKey.04"}));
}

}  // namespace
}  // namespace corvane
