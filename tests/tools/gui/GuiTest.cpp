// The desktop window as a person uses it on the private test desktop
// (scripts/test-desktop): the window runs in this process over the shared
// library, as corvane-gui runs it; a second thread finds its widgets through
// the GTK widget tree and clicks and types at their places with XTest.
// The templates and the surface are copies of the bundled sample in a
// folder of the test's own.  Screenshots land in build/.../screenshots/.
// GoogleTest before X11, whose headers define None.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "HostFiles.h"
#include "MainWindow.h"
#include "support/person/Person.h"

// fontconfig, under the library's and GTK's text layout, keeps its font
// caches for the life of the process by design.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:_dl_init\n"; }

namespace {

namespace fs = std::filesystem;
using corvane::gui::GuiOptions;
using corvane::gui::MainWindow;
using corvane::gui::ReadSection;
using corvane::gui::ReadSections;
using corvane::test::ChooseWithKeys;
using corvane::test::ClickResponse;
using corvane::test::FindWidget;
using corvane::test::Name;
using corvane::test::OnGtkThread;
using corvane::test::Person;
using corvane::test::ScreenRect;
using corvane::test::ScreenRectOf;
using corvane::test::ScreenshotPath;
using corvane::test::TypeOver;

constexpr int kOk = 1;  // the sheets' OK button

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The screen place of a row of a tree view (its first column).
std::optional<ScreenRect> RowRect(const std::string& view, int row) {
  return OnGtkThread([&view, row]() -> std::optional<ScreenRect> {
    GtkWidget* w = FindWidget(view);
    if (!w || !GTK_IS_TREE_VIEW(w)) return std::nullopt;
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    GdkRectangle area;
    gtk_tree_view_get_cell_area(GTK_TREE_VIEW(w), path, gtk_tree_view_get_column(GTK_TREE_VIEW(w), 0), &area);
    gtk_tree_path_free(path);
    if (area.height <= 0) return std::nullopt;
    int x = 0, y = 0;
    gtk_tree_view_convert_bin_window_to_widget_coords(GTK_TREE_VIEW(w), area.x, area.y, &x, &y);
    return ScreenRectOf(w, x, y, area.width, area.height);
  });
}

// The rows of a tree view, each its columns' texts joined by " | ".
std::vector<std::string> Rows(const std::string& view) {
  return OnGtkThread([&view] {
    std::vector<std::string> rows;
    GtkWidget* w = FindWidget(view);
    if (!w || !GTK_IS_TREE_VIEW(w)) return rows;
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(w));
    GtkTreeIter iter;
    for (gboolean ok = model && gtk_tree_model_get_iter_first(model, &iter); ok; ok = gtk_tree_model_iter_next(model, &iter)) {
      std::string row;
      for (int c = 0; c < gtk_tree_model_get_n_columns(model); ++c) {
        gchar* text = nullptr;
        gtk_tree_model_get(model, &iter, c, &text, -1);
        row += (c ? " | " : "") + std::string(text ? text : "");
        g_free(text);
      }
      rows.push_back(row);
    }
    return rows;
  });
}

bool ClickRow(Person& person, const std::string& view, int row) {
  const auto rect = RowRect(view, row);
  if (!rect) return false;
  person.ClickAt(rect->CentreX(), rect->CentreY());
  return true;
}

// The row whose first column is text, -1 for none.
int RowOf(const std::string& view, const std::string& text) {
  const auto rows = Rows(view);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i] == text || rows[i].rfind(text + " | ", 0) == 0) return static_cast<int>(i);
  return -1;
}

std::string MainTitle() {
  return OnGtkThread([]() -> std::string {
    GtkWidget* w = FindWidget("gui-main");
    const char* title = w ? gtk_window_get_title(GTK_WINDOW(w)) : nullptr;
    return title ? title : "";
  });
}

// The question on the screen: its primary and secondary texts.
std::string QuestionShown() {
  return OnGtkThread([]() -> std::string {
    GtkWidget* box = FindWidget("gui-question");
    if (!box) return "";
    gchar* text = nullptr;
    gchar* secondary = nullptr;
    g_object_get(box, "text", &text, "secondary-text", &secondary, nullptr);
    std::string out = std::string(text ? text : "") + "\n" + (secondary ? secondary : "");
    g_free(text);
    g_free(secondary);
    return out;
  });
}

// Answers the question on the screen with the button of response, once
// the window manager has placed it and given it the keyboard.
bool Answer(Person& person, int response) {
  if (!person.WaitUntil([] {
        GtkWidget* box = FindWidget("gui-question");
        return box && gtk_window_is_active(GTK_WINDOW(box));
      }))
    return false;
  person.Settle();
  return ClickResponse(person, "gui-question", response) && person.WaitGone("gui-question");
}

bool MainVisible() {
  return OnGtkThread([] { return FindWidget("gui-main") != nullptr; });
}

void Screenshot(Person& person, const std::string& name) {
  person.Settle();
  const auto rect = person.Find("gui-main");
  ASSERT_TRUE(rect);
  EXPECT_TRUE(person.Screenshot(*rect, ScreenshotPath(name)));
}

// Inserts the hot key Ctrl+letter through the action sheet that is open.
void ChooseHotKey(Person& person, const std::string& letter) {
  ASSERT_TRUE(person.WaitFor("corvane-sheet"));
  person.Settle();
  person.Click("tab:2");
  person.Click(Name(2, 1081));
  ChooseWithKeys(person, Name(2, 1082), letter);
  person.Click(Name(-1, kOk));
  EXPECT_TRUE(person.WaitGone("corvane-sheet"));
}

class Gui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The window plays on the desktop of DISPLAY (the private one, which
    // SetUp checks), as corvane-gui does, not on the recording desktop the
    // test stages set for the programs they start.
    unsetenv("CORVANE_DESKTOP_BACKEND");
    gdk_set_allowed_backends("x11");
    gtk_init_check(nullptr, nullptr);
    std::setlocale(LC_NUMERIC, "C");
  }

  void SetUp() override {
    // Only on the private desktop, whose folder names its display: these
    // tests click, type and play keys.
    const char* desktop = std::getenv("CORVANE_TEST_DESKTOP");
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(desktop && display) << "run inside scripts/test-desktop";
    std::string number = Slurp(std::string(desktop) + "/display");
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    ASSERT_EQ(std::string(display), ":" + number) << "DISPLAY is not the test desktop's: refusing to press keys on it";
    char pattern[] = "/tmp/corvane-gui-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    for (const char* part : {"templates", "surface"})
      fs::copy(fs::path(CORVANE_SOURCE_DIR) / "examples" / part, fs::path(m_dir) / part, fs::copy_options::recursive);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }

  GuiOptions Options(const std::string& path) const {
    GuiOptions options;
    options.path = path;
    options.userFolder = m_dir + "/user/templates";
    options.cli = CORVANE_CLI_PROGRAM;
    options.countdown = 1;
    return options;
  }

  // Runs the window on this thread while a person takes the steps; returns
  // when the person is done and whatever the person left open is closed.
  // closed tells whether the window was closed (after its question).
  void Run(const GuiOptions& options, const std::function<void(Person&, MainWindow&)>& steps, bool* closed = nullptr) {
    MainWindow window(options);
    bool wasClosed = false;
    window.onClosed = [&wasClosed] { wasClosed = true; };
    gtk_widget_show(GTK_WIDGET(window.Window()));
    window.OpenStart();
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    std::atomic<bool> done{false};
    {
      Person person([&](Person& self) {
        self.Settle();
        // The window takes the keyboard, as after a click on it.
        const auto rect = self.Find("gui-status");
        if (rect) self.ClickAt(rect->CentreX(), rect->CentreY());
        steps(self, window);
      }, "gui-main");
      std::thread joiner([&] {
        person.Join();
        done = true;
      });
      std::pair<std::atomic<bool>*, GMainLoop*> state(&done, loop);
      const guint watch = g_timeout_add(
          50, +[](gpointer data) -> gboolean {
            auto* state = static_cast<std::pair<std::atomic<bool>*, GMainLoop*>*>(data);
            if (state->first->load()) g_main_loop_quit(state->second);
            return G_SOURCE_CONTINUE;
          },
          &state);
      g_main_loop_run(loop);
      g_source_remove(watch);
      joiner.join();
    }
    g_main_loop_unref(loop);
    if (closed) *closed = wasClosed;
  }

  std::string m_dir;
};

// ---------------------------------------------------------------------------

// The sample folder: its templates, base first; Writer selected, a hot key
// inserted after its first macro's action through the action sheet, and
// Ctrl+S saves the file, which then holds it.
TEST_F(Gui, APersonInsertsAHotKeyInWriterAndSavesIt) {
  const std::string folder = m_dir + "/templates";
  std::vector<std::string> templates, actions;
  std::string titleBefore, titleChanged, titleAfter, status;
  Run(Options(folder), [&](Person& person, MainWindow&) {
    templates = Rows("gui-templates");
    const int writer = RowOf("gui-templates", "Writer");
    ASSERT_GE(writer, 0);
    ASSERT_TRUE(ClickRow(person, "gui-templates", writer));
    ASSERT_TRUE(person.WaitUntil([] {
      GtkWidget* w = FindWidget("gui-macros");
      return w && gtk_tree_model_iter_n_children(gtk_tree_view_get_model(GTK_TREE_VIEW(w)), nullptr) == 5;
    }));
    ASSERT_TRUE(ClickRow(person, "gui-macros", 0));
    ASSERT_TRUE(ClickRow(person, "gui-actions", 0));
    titleBefore = MainTitle();
    person.Click("gui-action-add");
    ChooseHotKey(person, "S");
    person.Settle();
    actions = Rows("gui-actions");
    titleChanged = MainTitle();
    Screenshot(person, "gui-sample-folder");
    person.Key(XK_s, ControlMask);
    person.WaitUntil([] {
      GtkWidget* w = FindWidget("gui-main");
      return w && gtk_window_get_title(GTK_WINDOW(w))[0] != '*';
    });
    titleAfter = MainTitle();
    status = OnGtkThread([] { return std::string(gtk_label_get_text(GTK_LABEL(FindWidget("gui-status")))); });
  });
  ASSERT_EQ(templates.size(), 3u);
  EXPECT_EQ(templates[0], "Base |  | base.tmp");  // the base template first
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[1], "2 | Hot Key |  | Hot Key -- Ctrl + S");
  EXPECT_EQ(titleBefore[0], 't');  // "templates, sample.tmt — Corvane"
  EXPECT_EQ(titleChanged[0], '*');
  EXPECT_NE(titleAfter[0], '*');
  EXPECT_EQ(status, "Saved writer.tmp.");
  // The file holds the new action after the first, with the keys a hot key has.
  const auto sections = ReadSections(folder + "/writer.tmp");
  EXPECT_EQ(sections.at("macrosection.1").at("count"), "2");
  const auto& key = sections.at("macrosection.1.02");
  EXPECT_EQ(key.at("type"), "3");
  EXPECT_EQ(key.at("ctrl"), "1");
  EXPECT_EQ(key.at("alt"), "0");
  EXPECT_EQ(key.at("char"), "83");
  EXPECT_EQ(sections.at("macrosection.1.01").at("type"), "10");  // the menu action stays first
  // The other templates were not written.
  EXPECT_EQ(Slurp(folder + "/base.tmp"), Slurp(std::string(CORVANE_SOURCE_DIR) + "/examples/templates/base.tmp"));
}

// The sample surface drawn by the library in the window, the key under the
// mouse outlined; a double click on a key opens its sheet, where "Node"
// draws it as a node instead of its icon; F2 in the key list renames its
// label; after Ctrl+S corvane show prints the new label.
TEST_F(Gui, ADoubleClickedKeyIsEditedRenamedAndSaved) {
  const std::string file = m_dir + "/surface/sample.tmt";
  constexpr std::uint32_t kSelectedNode = 0x006400;  // a selected key drawn as a node: dark green
  std::vector<std::string> keys;
  int hovered = -2, nodeBefore = -1, nodeAfter = -1;
  std::uint32_t hoverPixel = 0, plainPixel = 0;
  bool sheet = false, saved = false;
  Run(Options(file), [&](Person& person, MainWindow& window) {
    ASSERT_TRUE(person.WaitFor("gui-surface"));
    // The second key (Copy), on the screen.
    const auto key = OnGtkThread([&window]() -> std::optional<ScreenRect> {
      const corvane::CRect area = window.View().KeyArea(1);
      if (area.IsRectEmpty()) return std::nullopt;
      return ScreenRectOf(window.View().Widget(), area.left, area.top, area.Width(), area.Height());
    });
    ASSERT_TRUE(key);
    Screenshot(person, "gui-sample-surface");
    const ScreenRect inside{key->x + 3, key->y + 3, key->width - 6, key->height - 6};
    plainPixel = person.Pixel(key->x - 1, key->y - 1);
    person.ClickAt(key->CentreX(), key->CentreY());
    nodeBefore = person.CountPixels(inside, kSelectedNode);
    hovered = OnGtkThread([&window] { return window.View().Hovered(); });
    hoverPixel = person.Pixel(key->x - 1, key->y - 1);
    person.DoubleClickAt(key->CentreX(), key->CentreY());
    sheet = person.WaitFor("corvane-sheet");
    ASSERT_TRUE(sheet);
    person.Settle();
    person.Click(Name(0, 1040));  // "Node"
    person.Click(Name(-1, kOk));
    ASSERT_TRUE(person.WaitGone("corvane-sheet"));
    person.Settle();
    nodeAfter = person.CountPixels(inside, kSelectedNode);
    // The label, in the library's list of keys.
    ASSERT_TRUE(ClickRow(person, "gui-cells", 1));
    person.Key(XK_F2);
    person.Settle();
    person.Key(XK_a, ControlMask);
    person.Type("Duplicate\n");
    person.Settle();
    keys = Rows("gui-cells");
    person.Key(XK_s, ControlMask);
    saved = person.WaitUntil([] {
      GtkWidget* w = FindWidget("gui-main");
      return w && gtk_window_get_title(GTK_WINDOW(w))[0] != '*';
    });
  });
  EXPECT_EQ(hovered, 1);
  EXPECT_NE(hoverPixel, plainPixel);  // the key under the mouse is outlined
  EXPECT_TRUE(sheet);
  EXPECT_EQ(nodeBefore, 0);  // the selected key shows its icon
  EXPECT_GT(nodeAfter, 20);  // then it is drawn as a node, in the selection's colour
  EXPECT_TRUE(saved);
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[1], "102 | Duplicate");
  // corvane show reads the saved file.
  std::string shown;
  if (std::FILE* pipe = popen((std::string(CORVANE_CLI_PROGRAM) + " show '" + file + "'").c_str(), "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) shown += buffer;
    pclose(pipe);
  }
  EXPECT_NE(shown.find("cell 1 id 102 \"Duplicate\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("cell 0 id 101 \"Save\""), std::string::npos) << shown;
  EXPECT_EQ(shown.find("icon copy.ico"), std::string::npos) << shown;  // a node now
  EXPECT_NE(shown.find("icon save.ico"), std::string::npos) << shown;   // the other keys keep theirs
}

// A dry run of the selected macro shows its trace: what the macro would do,
// played by corvane play --dry-run on its recording desktop.
TEST_F(Gui, ADryRunShowsTheMacrosTrace) {
  std::vector<std::string> trace;
  std::string title;
  Run(Options(m_dir + "/templates"), [&](Person& person, MainWindow&) {
    ASSERT_TRUE(ClickRow(person, "gui-templates", 0));
    ASSERT_TRUE(ClickRow(person, "gui-macros", 0));  // Copy: Ctrl+C
    person.Click("gui-macro-dry-run");
    ASSERT_TRUE(person.WaitFor("gui-trace", 30000));
    person.Settle();
    trace = Rows("gui-trace-list");
    title = OnGtkThread([] { return std::string(gtk_window_get_title(GTK_WINDOW(FindWidget("gui-trace")))); });
    const auto rect = person.Find("gui-trace");
    if (rect) person.Screenshot(*rect, ScreenshotPath("gui-dry-run"));
  });
  EXPECT_EQ(title, "Dry Run of “Copy”");
  std::string all;
  for (const std::string& row : trace) all += row + "\n";
  // Ctrl down, C down, then both up.
  EXPECT_NE(all.find("keybd_event | vk=17, scan="), std::string::npos) << all;
  EXPECT_NE(all.find("keybd_event | vk=67, scan="), std::string::npos) << all;
  EXPECT_NE(all.find("flags=2"), std::string::npos) << all;
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front(), "0 | Sleep | ms=200");  // the macro's pause before its first action
}

// A template another program changed since the window read it is not
// written over: the save asks, Cancel keeps the other program's file, and
// Save Anyway writes the window's version.
TEST_F(Gui, AFileChangedOnDiskIsNotOverwrittenWithoutAsking) {
  const std::string writer = m_dir + "/templates/writer.tmp";
  std::string question, afterCancel, titleAfterCancel;
  bool savedAnyway = false;
  Run(Options(m_dir + "/templates"), [&](Person& person, MainWindow&) {
    ASSERT_TRUE(ClickRow(person, "gui-templates", RowOf("gui-templates", "Writer")));
    ASSERT_TRUE(ClickRow(person, "gui-macros", 1));  // Signature
    person.Key(XK_Delete);
    person.Settle();
    // Another program edits the file meanwhile.
    {
      std::ofstream out(writer, std::ios::app);
      out << "\n[Notes]\nBy=another program\n";
    }
    person.Key(XK_s, ControlMask);
    ASSERT_TRUE(person.WaitFor("gui-question"));
    question = QuestionShown();
    ASSERT_TRUE(Answer(person, GTK_RESPONSE_CANCEL));
    afterCancel = Slurp(writer);
    titleAfterCancel = MainTitle();
    person.Key(XK_s, ControlMask);
    ASSERT_TRUE(person.WaitFor("gui-question"));
    ASSERT_TRUE(Answer(person, GTK_RESPONSE_ACCEPT));
    savedAnyway = person.WaitUntil([] {
      GtkWidget* w = FindWidget("gui-main");
      return w && !FindWidget("gui-question") && gtk_window_get_title(GTK_WINDOW(w))[0] != '*';
    });
  });
  EXPECT_NE(question.find("“writer.tmp” was changed by another program"), std::string::npos) << question;
  EXPECT_NE(afterCancel.find("Alias=Signature"), std::string::npos);  // not written
  EXPECT_NE(afterCancel.find("By=another program"), std::string::npos);
  EXPECT_EQ(titleAfterCancel[0], '*');  // the change is still there, unsaved
  EXPECT_TRUE(savedAnyway);
  const std::string saved = Slurp(writer);
  EXPECT_EQ(ReadSection(writer, "Template").at("count"), "4");
  EXPECT_EQ(saved.find("Alias=Signature"), std::string::npos);
}

// Closing with changes asks: Cancel keeps the window open with its changes,
// Save saves and closes; in another window, Close without Saving closes and
// leaves the file as it was.
TEST_F(Gui, ClosingWithChangesAsksFirst) {
  const std::string base = m_dir + "/templates/base.tmp";
  const std::string original = Slurp(base);
  std::string question;
  bool openAfterCancel = false, closed = false;
  Run(Options(m_dir + "/templates"), [&](Person& person, MainWindow&) {
    ASSERT_TRUE(ClickRow(person, "gui-macros", 4));  // Project site
    person.Key(XK_Delete);
    person.Key(XK_q, ControlMask);
    ASSERT_TRUE(person.WaitFor("gui-question"));
    question = QuestionShown();
    ASSERT_TRUE(Answer(person, GTK_RESPONSE_CANCEL));
    openAfterCancel = MainVisible() && MainTitle()[0] == '*';
    person.Key(XK_q, ControlMask);
    ASSERT_TRUE(person.WaitFor("gui-question"));
    ASSERT_TRUE(Answer(person, GTK_RESPONSE_ACCEPT));  // Save
    person.WaitGone("gui-main");
  }, &closed);
  EXPECT_EQ(question, "Save the changes before closing?\nChanged and not saved: base.tmp.");
  EXPECT_TRUE(openAfterCancel);
  EXPECT_TRUE(closed);
  EXPECT_EQ(ReadSection(base, "Template").at("count"), "4");

  const std::string saved = Slurp(base);
  closed = false;
  Run(Options(m_dir + "/templates"), [&](Person& person, MainWindow&) {
    ASSERT_TRUE(ClickRow(person, "gui-macros", 0));
    person.Key(XK_Delete);
    person.Key(XK_q, ControlMask);
    ASSERT_TRUE(person.WaitFor("gui-question"));
    ASSERT_TRUE(Answer(person, GTK_RESPONSE_REJECT));  // Close without Saving
    person.WaitGone("gui-main");
  }, &closed);
  EXPECT_TRUE(closed);
  EXPECT_EQ(Slurp(base), saved);
  EXPECT_NE(saved, original);
}

// A template for a program: named in the window's form, given a macro with
// its key and first action, saved as a file of its own.
TEST_F(Gui, ANewTemplateForAProgramIsSavedAsItsOwnFile) {
  Run(Options(m_dir + "/templates"), [&](Person& person, MainWindow&) {
    person.Click("gui-template-new");
    ASSERT_TRUE(person.WaitFor("gui-template-dialog"));
    TypeOver(person, "gui-field-name", "GIMP");
    TypeOver(person, "gui-field-program", "gimp");
    TypeOver(person, "gui-field-class", "Gimp");
    person.Click("gui-dialog-ok");
    ASSERT_TRUE(person.WaitGone("gui-template-dialog"));
    person.Click("gui-macro-new");
    ASSERT_TRUE(person.WaitFor("gui-macro-dialog"));
    TypeOver(person, "gui-field-key", "7");
    TypeOver(person, "gui-field-name", "Brush");
    person.Click("gui-dialog-ok");
    ChooseHotKey(person, "B");
    person.Key(XK_s, ControlMask);
    person.WaitUntil([] { return gtk_window_get_title(GTK_WINDOW(FindWidget("gui-main")))[0] != '*'; });
  });
  const std::string file = m_dir + "/templates/gimp.tmp";
  ASSERT_TRUE(fs::exists(file));
  const auto sections = ReadSections(file);
  EXPECT_EQ(sections.at("template").at("templatename"), "GIMP");
  EXPECT_EQ(sections.at("template").at("exename"), "gimp");
  EXPECT_EQ(sections.at("template").at("modulename"), "NONE");
  EXPECT_EQ(sections.at("template").at("classname"), "Gimp");
  EXPECT_EQ(sections.at("template").at("count"), "1");
  EXPECT_EQ(sections.at("macrosection.1").at("id"), "7");
  EXPECT_EQ(sections.at("macrosection.1").at("alias"), "Brush");
  EXPECT_EQ(sections.at("macrosection.1.01").at("char"), "66");
}

// A real X program that logs the keys it gets (tests/system/linux's
// corvane-test-xclient), ended with this object.
class KeyLog {
 public:
  KeyLog(const std::string& log, const std::string& geometry) : m_log(log) {
    int out[2];
    if (pipe(out) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      execl(CORVANE_TEST_XCLIENT, CORVANE_TEST_XCLIENT, "--log", log.c_str(), "--geometry", geometry.c_str(), nullptr);
      _exit(127);
    }
    close(out[1]);
    char line[64] = {};
    const ssize_t got = read(out[0], line, sizeof line - 1);  // "ready WINDOW"
    close(out[0]);
    m_ready = got > 6 && std::string(line).rfind("ready ", 0) == 0;
  }
  ~KeyLog() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  bool Ready() const { return m_ready; }
  // The keys it got, "+keysym" down and "-keysym" up, in order.
  std::string Keys() const {
    std::string keys;
    std::istringstream lines(Slurp(m_log));
    for (std::string line; std::getline(lines, line);) {
      if (line.find("\"ev\":\"key\"") == std::string::npos) continue;
      const std::size_t at = line.find("\"keysym\":\"") + 10;
      keys += (line.find("\"down\":true") != std::string::npos ? " +" : " -") + line.substr(at, line.find('"', at) - at);
    }
    return keys;
  }

 private:
  std::string m_log;
  pid_t m_pid = -1;
  bool m_ready = false;
};

// Play plays the selected macro for real into the window the person clicks
// during the countdown; with the window itself still in front, it plays
// nothing.
TEST_F(Gui, PlayPlaysIntoTheWindowClickedDuringTheCountdown) {
  KeyLog editor(m_dir + "/editor.log", "200x150+1060+120");
  ASSERT_TRUE(editor.Ready());
  std::string countdown, played, refused, keysAfterRefusal;
  Run(Options(m_dir + "/templates"), [&](Person& person, MainWindow&) {
    ASSERT_TRUE(ClickRow(person, "gui-macros", 0));  // Base's Copy: Ctrl+C
    person.Click("gui-macro-play");
    ASSERT_TRUE(person.WaitFor("gui-countdown"));
    countdown = corvane::test::TextOf("gui-countdown-label");
    person.ClickAt(1160, 195);  // the editor's window
    person.WaitUntil([] { return !FindWidget("gui-countdown"); });
    person.WaitUntil([] { return std::string(gtk_label_get_text(GTK_LABEL(FindWidget("gui-status")))).rfind("Played", 0) == 0; });
    played = corvane::test::TextOf("gui-status");
    // Again, without leaving the window.
    const auto status = person.Find("gui-status");
    ASSERT_TRUE(status);
    person.ClickAt(status->CentreX(), status->CentreY());
    person.Click("gui-macro-play");
    person.WaitUntil([] { return std::string(gtk_label_get_text(GTK_LABEL(FindWidget("gui-status")))).rfind("Not", 0) == 0; });
    refused = corvane::test::TextOf("gui-status");
    keysAfterRefusal = editor.Keys();
  });
  EXPECT_EQ(countdown, "Playing “Copy” in 1 s: click the window it is meant for.");
  EXPECT_EQ(played, "Played “Copy”.");
  EXPECT_EQ(editor.Keys(), " +Control_L +c -Control_L -c");  // as the dry run's trace has them
  EXPECT_EQ(refused, "Not played: this window was still in front. Click the window the macro is meant for during the countdown.");
  EXPECT_EQ(keysAfterRefusal, editor.Keys());
}

// The window speaks the library's interface language: in Chinese (Taiwan)
// its menus and its lists' headings, and the library's sheet it opens.
TEST_F(Gui, TheWindowAndTheLibrarysSheetsSpeakOneLanguage) {
  const char* previous = std::getenv("LANG");
  const std::string saved = previous ? previous : "";
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "zh_TW.UTF-8", 1);
  corvane::gui::SetLanguage(corvane::gui::InterfaceLanguage());
  std::string menu, tab, caption;
  Run(Options(m_dir + "/templates"), [&](Person& person, MainWindow&) {
    menu = OnGtkThread([] { return std::string(gtk_menu_item_get_label(GTK_MENU_ITEM(FindWidget("gui-menu-file")))); });
    tab = corvane::test::TextOf("gui-tab-surface");
    ASSERT_TRUE(ClickRow(person, "gui-macros", 0));
    person.Click("gui-action-add");
    ASSERT_TRUE(person.WaitFor("corvane-sheet"));
    person.Settle();
    caption = corvane::test::WindowTitle("corvane-sheet");
    Screenshot(person, "gui-sheet-1028");
  });
  previous ? setenv("LANG", saved.c_str(), 1) : unsetenv("LANG");
  corvane::gui::SetLanguage(corvane::gui::InterfaceLanguage());
  EXPECT_EQ(menu, "檔案(_F)");
  EXPECT_EQ(tab, "面板");
  EXPECT_EQ(caption, "動作屬性");  // the library's "Action Properties"
}

// corvane gui starts the window as a program of its own, on the folder it
// is given; the window manager's close request ends it.
TEST_F(Gui, CorvaneGuiStartsTheWindowProgram) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(CORVANE_CLI_PROGRAM, CORVANE_CLI_PROGRAM, "gui", (m_dir + "/templates").c_str(), nullptr);
    _exit(127);
  }
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  const Atom nameAtom = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  // The window of the child, by its _NET_WM_PID, among the window manager's clients.
  auto find = [&]() -> std::pair<Window, std::string> {
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    std::string title;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_CLIENT_LIST", False), 0, 1024,
                           False, XA_WINDOW, &type, &format, &count, &after, &data) == Success && data) {
      const auto* windows = reinterpret_cast<Window*>(data);
      for (unsigned long i = 0; i < count && !found; ++i) {
        unsigned char* pid = nullptr;
        unsigned long n = 0;
        if (XGetWindowProperty(display, windows[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                               &pid) == Success && pid && n == 1 && static_cast<pid_t>(*reinterpret_cast<long*>(pid)) == child) {
          found = windows[i];
          unsigned char* name = nullptr;
          if (XGetWindowProperty(display, found, nameAtom, 0, 256, False, utf8, &type, &format, &n, &after, &name) ==
                  Success && name) {
            title.assign(reinterpret_cast<char*>(name), n);
            XFree(name);
          }
        }
        if (pid) XFree(pid);
      }
      XFree(data);
    }
    return {found, title};
  };
  // Its title names what it opened: the folder, and the sample's surface.
  const std::string expected = "templates, sample.tmt — Corvane";
  std::pair<Window, std::string> window;
  for (int waited = 0; waited < 20000 && window.second != expected; waited += 100) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    window = find();
  }
  ASSERT_NE(window.first, 0u) << "no window of corvane gui appeared";
  EXPECT_EQ(window.second, expected);
  // The window manager's close button, as a person clicks it.
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window.first;
  close.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = CurrentTime;
  close.xclient.data.l[1] = 2;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &close);
  XFlush(display);
  int status = -1;
  for (int waited = 0; waited < 20000; waited += 50) {
    if (waitpid(child, &status, WNOHANG) == child) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!WIFEXITED(status)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  XCloseDisplay(display);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
