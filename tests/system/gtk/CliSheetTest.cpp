// corvane edit without a script on the test desktop: the real sheet opens
// in the corvane process, a person answers it with the keyboard (XTest), and
// OK replaces the file in one rename while Cancel and the window's Escape
// leave it byte for byte.
// GoogleTest before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/RunCorvane.h"
#include "support/person/Person.h"
#include "support/TestSupport.h"
#include "system/Resources.h"

namespace {

// The title of the window that has the keyboard focus ("" for none).
std::string FocusedTitle(Display* display) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  // The focus may be on a window inside the top-level one.
  for (Window w = focus; w != None && w != PointerRoot;) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, w, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data) {
      std::string title(reinterpret_cast<char*>(data), count);
      XFree(data);
      if (!title.empty()) return title;
    }
    Window root = None, parent = None, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &n)) break;
    if (children) XFree(children);
    if (parent == root) break;
    w = parent;
  }
  return "";
}

bool WaitForFocus(Display* display, const std::string& title, int ms = 20000) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (FocusedTitle(display) == title) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

ino_t Inode(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::vector<std::string> Files(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(CliRealSheet, OkWritesTheFileInOneRenameAndCancelLeavesItByteForByte) {
  ASSERT_NE(std::getenv("CORVANE_TEST_DESKTOP"), nullptr) << "run inside scripts/test-desktop";
  setenv("CORVANE_TOOLKIT_MODULE", CORVANE_TOOLKIT_MODULE_FILE, 1);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  corvane::test::Keyboard keyboard(display);
  const std::string actionSheet = corvane::LoadResString(105, 1033).GetString();
  const std::string cellSheet = "Properties";
  struct Case {
    const char* what;
    const char* file;
    const char* arguments;
    std::string caption;
    std::vector<std::pair<unsigned long, unsigned>> keys;
    int status;
    const char* said;  // the start of what corvane prints
  };
  const Case cases[] = {
      // The sheet opens on the Hot Key page with the focus on Ctrl: Tab to
      // Alt, tick it, Enter for OK.
      {"OK", "base.tmp", "--key 3 --edit 1", actionSheet, {{XK_Tab, 0}, {XK_space, 0}, {XK_Return, 0}}, 0,
       "base.tmp: macro 3 \"Undo\", action 1 of 1: Hot Key -- Ctrl + Alt + Z\n"},
      {"Escape", "base.tmp", "--key 3 --edit 1", actionSheet, {{XK_Tab, 0}, {XK_space, 0}, {XK_Escape, 0}}, 1,
       "corvane: the sheet was cancelled ("},
      // A cell's sheet, taken as it is.
      {"cell OK", "sample.tmt", "--cell 1", cellSheet, {{XK_Return, 0}}, 0, "sample.tmt: cell 1 "},
      {"cell Escape", "sample.tmt", "--cell 1", cellSheet, {{XK_Escape, 0}}, 1, "corvane: the sheet was cancelled ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    corvane::test::TempDir dir;
    std::filesystem::copy(std::string(CORVANE_SOURCE_DIR) + "/examples/templates", dir.path());
    std::filesystem::copy(std::string(CORVANE_SOURCE_DIR) + "/examples/surface", dir.path());
    const std::string path = dir.file(c.file);
    const std::string before = corvane::test::ReadFile(path);
    const ino_t inode = Inode(path);
    const std::vector<std::string> files = Files(dir.path());
    auto run = std::async(std::launch::async, [&] {
      // English captions whatever the machine's language.
      return corvane::test::Corvane("edit " + path + " " + c.arguments, true, "LC_ALL=C.UTF-8 LANG=C.UTF-8");
    });
    ASSERT_TRUE(WaitForFocus(display, c.caption)) << "no sheet \"" << c.caption << "\" took the focus";
    for (const auto& [key, modifiers] : c.keys) keyboard.Key(key, modifiers);
    const corvane::test::Outcome outcome = run.get();
    EXPECT_EQ(outcome.status, c.status) << outcome.out;
    EXPECT_EQ(outcome.out.rfind(c.said, 0), 0u) << outcome.out;
    EXPECT_EQ(Files(dir.path()), files) << "nothing is left beside the file";
    if (c.status == 0) {
      EXPECT_NE(Inode(path), inode) << "a new file took the old one's name";
    } else {
      EXPECT_EQ(Inode(path), inode);
      EXPECT_EQ(corvane::test::ReadFile(path), before);
    }
  }
  XCloseDisplay(display);
}
