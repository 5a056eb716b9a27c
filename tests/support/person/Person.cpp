// GoogleTest before X11, whose headers define None.
#include <gtest/gtest.h>

#include "support/person/Person.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Defined only in AddressSanitizer builds, so that the leak-check calls further down compile to
// nothing in other builds.
#define CORVANE_LSAN 1
// GLib and GTK are built without frame pointers: the allocations made under
// them are unwound in full, so that LeakSanitizer's reports and its
// suppressions see where they come from.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif

namespace corvane::test {

namespace {

// Blocks only the calling thread, which is the person's thread, never the GTK thread that runs the
// modal loop.
void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Shared state of one depth-first search: match points at the caller's predicate, and found holds
// the first widget it accepts, or null.
struct Search {
  const std::function<bool(GtkWidget*)>* match;
  GtkWidget* found;
};

// Pre-order walk: a hidden or unmapped widget is skipped together with everything under it, and
// once found is set every later call returns at once.
void Visit(GtkWidget* widget, gpointer data) {
  auto* search = static_cast<Search*>(data);
  if (search->found || !gtk_widget_get_visible(widget) || !gtk_widget_get_mapped(widget)) return;
  if ((*search->match)(widget)) {
    search->found = widget;
    return;
  }
  // gtk_container_forall also reaches a container's internal children, such as a dialog's action
  // area, which gtk_container_foreach would leave out.
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), Visit, data);
}

}  // namespace

// Null when root itself is hidden or unmapped, or when nothing under it matches.
GtkWidget* FindWidgetIn(GtkWidget* root, const std::function<bool(GtkWidget*)>& match) {
  Search search{&match, nullptr};
  Visit(root, &search);
  return search.found;
}

// Top-level windows are searched in the list's order, and the first match wins, so two visible
// widgets sharing a name resolve to whichever window is listed first.
GtkWidget* FindWidget(const std::string& name) {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* each = windows; each && !found; each = each->next)
    found = FindWidgetIn(GTK_WIDGET(each->data), [&name](GtkWidget* w) { return name == gtk_widget_get_name(w); });
  // Only the list is freed; the windows in it stay owned by GTK.
  g_list_free(windows);
  return found;
}

// The toplevel's screen origin plus the widget's offset inside it: a window at (100, 50) with the
// widget at (10, 20) in it and x = y = 0 gives (110, 70). A negative width or height takes the
// widget's allocated size.
ScreenRect ScreenRectOf(GtkWidget* widget, int x, int y, int width, int height) {
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  int originX = 0, originY = 0, inX = 0, inY = 0;
  gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
  gtk_widget_translate_coordinates(widget, top, x, y, &inX, &inY);
  return ScreenRect{originX + inX, originY + inY, width < 0 ? gtk_widget_get_allocated_width(widget) : width,
                    height < 0 ? gtk_widget_get_allocated_height(widget) : height};
}

// The suppression has to run on the GTK thread, because LeakSanitizer's disable and enable act
// only on the thread that calls them.
void PauseLeakChecks() {
#ifdef CORVANE_LSAN
  OnGtkThread([] { __lsan_disable(); });
#endif
}

void ResumeLeakChecks() {
#ifdef CORVANE_LSAN
  OnGtkThread([] { __lsan_enable(); });
#endif
}

// An empty CORVANE_SCREENSHOT_DIR counts as unset. A failure to create the folder is kept in error
// and does not throw, so it shows up only when the PNG cannot be written.
std::string ScreenshotPath(const std::string& name) {
  const char* folder = std::getenv("CORVANE_SCREENSHOT_DIR");
  const std::string dir = folder && *folder ? folder : std::string(CORVANE_BINARY_DIR) + "/screenshots";
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  return dir + "/" + name + ".png";
}

// The person has its own X connection, separate from GTK's, so XTest input and screen reads go to
// the server without using GTK's display from this thread.
Person::Person(std::function<void(Person&)> steps, const std::string& first) {
  m_display = XOpenDisplay(nullptr);
  m_thread = std::thread([this, steps, first] {
    // Without a display the thread ends at once, so SawSheet stays false and nothing is cancelled.
    if (!m_display) return;
    // m_sawSheet is written on the person's thread, so SawSheet is meaningful only after Join.
    m_sawSheet = WaitFor(first);
    if (m_sawSheet) {
      Settle();
      steps(*this);
    }
    // Runs even when the first widget never appeared or the steps stopped early, so the modal run
    // on the test's thread is not left waiting.
    CloseWhatIsLeft();
  });
}

// Joining comes first because the thread still uses m_display until it ends.
Person::~Person() {
  Join();
  if (m_display) XCloseDisplay(m_display);
}

void Person::Join() {
  if (m_thread.joinable()) m_thread.join();
}

void Person::CloseWhatIsLeft() {
  // Every dialog still open answers Cancel (the library's and those GTK's
  // own dialogs open over them, as a chooser's error message), then the
  // sheet is closed (its Cancel).
  for (int round = 0; round < 20; ++round) {
    // Each round answers every visible dialog at once. The sheet is closed only in a round with no
    // dialog left, because dialogs may sit over it.
    const bool any = OnGtkThread([] {
      std::vector<GtkWidget*> dialogs;
      GtkWidget* sheet = nullptr;
      GList* windows = gtk_window_list_toplevels();
      for (GList* each = windows; each; each = each->next) {
        GtkWidget* w = GTK_WIDGET(each->data);
        if (!gtk_widget_get_visible(w)) continue;
        if (std::string(gtk_widget_get_name(w)) == "corvane-sheet")
          sheet = w;
        else if (GTK_IS_DIALOG(w))
          dialogs.push_back(w);
      }
      g_list_free(windows);
      for (GtkWidget* dialog : dialogs) gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
      if (dialogs.empty() && sheet) gtk_window_close(GTK_WINDOW(sheet));
      // Nothing visible ends the loop. When no GTK loop runs any more, OnGtkThread answers false,
      // which ends it too.
      return !dialogs.empty() || sheet != nullptr;
    });
    if (!any) return;
    // At most 20 rounds 200 ms apart, about four seconds, leaving GTK time to hide what it was
    // told to close.
    Pause(200);
  }
}

// nullopt when the widget is absent, when no GTK loop runs, or when the GTK thread does not answer
// within OnGtkThread's bound.
std::optional<ScreenRect> Person::Find(const std::string& name) {
  return OnGtkThread([&name]() -> std::optional<ScreenRect> {
    GtkWidget* widget = FindWidget(name);
    if (!widget) return std::nullopt;
    return ScreenRectOf(widget);
  });
}

bool Person::WaitFor(const std::string& name, int ms) {
  // waited counts only the 20 ms pauses, not the time Find takes, so the real wait can be longer
  // than ms. An ms of zero or less returns false without looking.
  for (int waited = 0; waited < ms; waited += 20) {
    if (Find(name)) return true;
    Pause(20);
  }
  return false;
}

bool Person::WaitUntil(const std::function<bool()>& seen, int ms) {
  for (int waited = 0; waited < ms; waited += 20) {
    // seen runs on the GTK thread; with no loop running it is not called and counts as false.
    if (OnGtkThread(seen)) return true;
    Pause(20);
  }
  return false;
}

bool Person::WaitGone(const std::string& name, int ms) {
  for (int waited = 0; waited < ms; waited += 20) {
    // A widget also counts as gone when no GTK loop runs any more, for instance once the sheet has
    // closed.
    if (!Find(name)) return true;
    Pause(20);
  }
  return false;
}

// XSync makes the server take every request sent so far. Each empty OnGtkThread call then returns
// only after GTK's idle queue reaches it, behind the events already due, three times with 30 ms in
// between.
void Person::Settle() {
  XSync(m_display, False);
  for (int i = 0; i < 3; ++i) {
    Pause(30);
    OnGtkThread([] {});
  }
}

std::uint32_t Person::Pixel(int x, int y) {
  XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, 1, 1, AllPlanes, ZPixmap);
  // 0xFFFFFFFF is out of reach of a masked pixel, so it cannot be mistaken for a colour.
  if (!image) return 0xFFFFFFFF;
  // Only the low 24 bits are kept, which the header documents as 0xRRGGBB.
  const std::uint32_t pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

int Person::CountPixels(const ScreenRect& rect, std::uint32_t rgb) {
  // An empty or inverted rectangle counts nothing and asks the server for no image.
  if (rect.width <= 0 || rect.height <= 0) return 0;
  XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), rect.x, rect.y, static_cast<unsigned>(rect.width),
                            static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
  if (!image) return 0;
  int count = 0;
  for (int y = 0; y < rect.height; ++y)
    for (int x = 0; x < rect.width; ++x)
      if ((static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF) == rgb) ++count;
  XDestroyImage(image);
  return count;
}

// Polls every 50 ms and returns the last count, which is below atLeast when time ran out; the
// caller compares it.
int Person::WaitForPixels(const ScreenRect& rect, std::uint32_t rgb, int atLeast, int ms) {
  int count = 0;
  for (int waited = 0; waited < ms; waited += 50) {
    count = CountPixels(rect, rgb);
    if (count >= atLeast) break;
    Pause(50);
  }
  return count;
}

bool Person::Screenshot(const ScreenRect& rect, const std::string& path) {
  XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), rect.x, rect.y, static_cast<unsigned>(rect.width),
                            static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
  if (!image) return false;
  // CAIRO_FORMAT_RGB24 ignores each 32-bit pixel's top byte, so the raw X pixel can be stored as
  // it is. Rows are written at cairo's stride, not at width times four.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, rect.width, rect.height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < rect.height; ++y)
    for (int x = 0; x < rect.width; ++x)
      reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y));
  cairo_surface_mark_dirty(surface);
  const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  XDestroyImage(image);
  return written;
}

void Person::ClickAt(int x, int y) {
  // Screen -1 moves the pointer on the current screen. The sync and pause let the move arrive
  // before the press, so GTK sees the pointer over the widget when the button goes down.
  XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
  XSync(m_display, False);
  Pause(20);
  XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
  XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
  // Settle lets the click's handlers run before the next step looks at the windows.
  Settle();
}

void Person::DoubleClickAt(int x, int y) {
  XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
  XSync(m_display, False);
  Pause(20);
  // Two press-release pairs with only 30 ms between them, close enough for GTK to take them as a
  // double click.
  for (int i = 0; i < 2; ++i) {
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
    Pause(30);
  }
  Settle();
}

// Clicks the centre of the widget's allocation; false, with no click, when Find gives nothing.
bool Person::Click(const std::string& name) {
  const auto rect = Find(name);
  if (!rect) return false;
  ClickAt(rect->CentreX(), rect->CentreY());
  return true;
}

void Keyboard::Key(unsigned long keysym, unsigned modifiers) {
  // Modifiers are pressed in this order before the key and released in the same order after it.
  // Shift plus Control, for example, sends Shift down, Control down, key, Shift up, Control up.
  const std::pair<unsigned, KeySym> mods[] = {{ShiftMask, XK_Shift_L}, {ControlMask, XK_Control_L}, {Mod1Mask, XK_Alt_L}};
  for (const auto& [mask, sym] : mods)
    if (modifiers & mask) XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, sym), True, CurrentTime);
  const KeyCode code = XKeysymToKeycode(m_display, keysym);
  XTestFakeKeyEvent(m_display, code, True, CurrentTime);
  XTestFakeKeyEvent(m_display, code, False, CurrentTime);
  for (const auto& [mask, sym] : mods)
    if (modifiers & mask) XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, sym), False, CurrentTime);
  // Without the sync, the fake events could stay buffered on this connection.
  XSync(m_display, False);
  Pause(10);
}

void Keyboard::Type(const std::string& text) {
  for (char c : text) {
    // Printable ASCII codes are also their X keysyms, and a newline becomes Return.
    const KeySym sym = c == '\n' ? XK_Return : static_cast<KeySym>(static_cast<unsigned char>(c));
    const KeyCode code = XKeysymToKeycode(m_display, sym);
    // Shift is added only when the key's first level is some other symbol and its second level is
    // this one, for example on a layout where '!' is the shifted '1' key.
    const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != sym && XkbKeycodeToKeysym(m_display, code, 0, 1) == sym;
    Key(sym, shifted ? ShiftMask : 0);
  }
}

// A Keyboard is only a view of m_display, so making one per call costs nothing.
void Person::Key(unsigned long keysym, unsigned modifiers) { Keyboard(m_display).Key(keysym, modifiers); }

void Person::Type(const std::string& text) {
  Keyboard(m_display).Type(text);
  // Settle comes once after the whole text, not after each character; Keyboard::Key already syncs
  // and pauses for each key.
  Settle();
}

// ---- Widgets of the library's sheets and GTK's dialogs

std::string Name(int page, int id) { return "control:" + std::to_string(page) + ":" + std::to_string(id); }

// What a widget shows, read on the GTK thread.
std::string TextOf(const std::string& name) {
  // Returns an empty string rather than "(none)" when no GTK loop runs, because OnGtkThread then
  // answers a default string.
  return OnGtkThread([&name]() -> std::string {
    GtkWidget* w = FindWidget(name);
    if (!w) return "(none)";
    if (GTK_IS_ENTRY(w)) return gtk_entry_get_text(GTK_ENTRY(w));
    if (GTK_IS_COMBO_BOX_TEXT(w)) {
      gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(w));
      std::string out = text ? text : "";
      g_free(text);
      return out;
    }
    // GTK_IS_BUTTON also accepts toggle and check buttons, and a button with no label gives an
    // empty string.
    if (GTK_IS_BUTTON(w)) return gtk_button_get_label(GTK_BUTTON(w)) ? gtk_button_get_label(GTK_BUTTON(w)) : "";
    if (GTK_IS_LABEL(w)) return gtk_label_get_text(GTK_LABEL(w));
    // "(?)" marks a widget that exists but is none of the kinds handled above.
    return "(?)";
  });
}

bool Active(const std::string& name) {
  return OnGtkThread([&name] {
    GtkWidget* w = FindWidget(name);
    // False for a missing widget and for any widget that is not a toggle button.
    return w && GTK_IS_TOGGLE_BUTTON(w) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w));
  });
}

std::string WindowTitle(const std::string& name) {
  return OnGtkThread([&name]() -> std::string {
    GtkWidget* w = FindWidget(name);
    // Empty for a missing widget, one that is not a window, or a window with no title.
    const char* title = w && GTK_IS_WINDOW(w) ? gtk_window_get_title(GTK_WINDOW(w)) : nullptr;
    return title ? title : "";
  });
}

// Chooses an entry of a drop-down list with the keyboard, as a person who
// has tabbed to it does: the list is focused, Home, then Down to the entry.
void ChooseWithKeys(Person& person, const std::string& name, const std::string& entry) {
  const int index = OnGtkThread([&name, &entry] {
    GtkWidget* w = FindWidget(name);
    if (!w) return -1;
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(w));
    GtkTreeIter iter;
    int i = 0;
    // Compares the string in column 0, the text column of a GtkComboBoxText model; i counts rows
    // from 0.
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok; ok = gtk_tree_model_iter_next(model, &iter), ++i) {
      gchar* text = nullptr;
      gtk_tree_model_get(model, &iter, 0, &text, -1);
      const bool same = text && entry == text;
      g_free(text);
      if (same) return i;
    }
    return -1;
  });
  // ASSERT_ ends this void function on failure, so no key is pressed for a missing entry.
  ASSERT_GE(index, 0) << name << " has no entry " << entry;
  // A click opens the list; Escape closes it and leaves the focus on it.
  person.Click(name);
  person.Key(XK_Escape);
  person.Settle();
  // Home goes to the first entry, then one Down per index: the third entry, index 2, takes Home,
  // Down, Down.
  person.Key(XK_Home);
  for (int i = 0; i < index; ++i) person.Key(XK_Down);
  person.Settle();
}

// Clicks into a box, selects what it holds and types over it.
void TypeOver(Person& person, const std::string& name, const std::string& text) {
  person.Click(name);
  // Ctrl+A selects the box's whole text, so the typed text replaces it instead of being inserted.
  person.Key(XK_a, ControlMask);
  person.Type(text);
}

// The button of a GTK dialog that gives the response.
std::optional<ScreenRect> ResponseButton(const std::string& dialog, int response) {
  return OnGtkThread([&dialog, response]() -> std::optional<ScreenRect> {
    GtkWidget* w = FindWidget(dialog);
    // nullopt for a missing widget, one that is not a dialog, or a dialog with no button for that
    // response.
    GtkWidget* button = w && GTK_IS_DIALOG(w) ? gtk_dialog_get_widget_for_response(GTK_DIALOG(w), response) : nullptr;
    if (!button) return std::nullopt;
    return ScreenRectOf(button);
  });
}

bool ClickResponse(Person& person, const std::string& dialog, int response) {
  const auto rect = ResponseButton(dialog, response);
  if (!rect) return false;
  // Clicks the button's centre; false, with no click, when the button is not found.
  person.ClickAt(rect->CentreX(), rect->CentreY());
  return true;
}


}  // namespace corvane::test
