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
#include "realsheets/Person.h"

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
    gdk_set_allowed_backends("x11");
    gtk_init_check(nullptr, nullptr);
    std::setlocale(LC_NUMERIC, "C");
  }

  void SetUp() override {
    ASSERT_NE(std::getenv("CORVANE_TEST_DESKTOP"), nullptr) << "run inside scripts/test-desktop";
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
      const guint watch = g_timeout_add(
          50, +[](gpointer data) -> gboolean {
            auto* state = static_cast<std::pair<std::atomic<bool>*, GMainLoop*>*>(data);
            if (state->first->load()) g_main_loop_quit(state->second);
            return G_SOURCE_CONTINUE;
          },
          new std::pair<std::atomic<bool>*, GMainLoop*>(&done, loop));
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

}  // namespace
