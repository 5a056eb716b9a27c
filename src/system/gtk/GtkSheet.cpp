// The library's property sheets as GTK 3 windows: a modal window with the
// pages as the tabs of a notebook, each page a fixed layout with its
// controls at the pixel positions the library gives, and the sheet's buttons
// below.  The window holds no behaviour: each action of the person goes to
// SheetEvents and the library answers with what to show (Show).
#include "system/gtk/GtkToolkit.h"

#include <algorithm>
#include <cstring>

#include "system/dialogs/SheetMetrics.h"

namespace corvane::gtk {

namespace {

using toolkit::ControlShown;
using toolkit::ControlSpec;
using toolkit::Kind;

// The template style bits the window reads.
constexpr std::uint32_t kCenter = 0x0001;       // SS_CENTER
constexpr std::uint32_t kRight = 0x0002;        // SS_RIGHT
constexpr std::uint32_t kMultiLine = 0x0004;    // ES_MULTILINE
constexpr std::uint32_t kUpperCase = 0x0008;    // ES_UPPERCASE
constexpr std::uint32_t kReadOnly = 0x0800;     // ES_READONLY
constexpr std::uint32_t kNumber = 0x2000;       // ES_NUMBER
constexpr std::uint32_t kTabStop = 0x00010000;  // WS_TABSTOP
constexpr std::uint32_t kVScroll = 0x00200000;  // WS_VSCROLL

// The sheet's own layout, in pixels, as the platform's property sheet has
// it and the sheet pictures draw it.
using namespace sheet_metrics;

// The face the pages are filled with, under what a page paints itself.
constexpr std::uint32_t kPageFace = 0xF6F5F4;

}  // namespace

// Turns the platform's & mnemonics into GTK's underscores. "&&" becomes a literal "&", "&x"
// becomes "_x", a final lone "&" is dropped, a literal "_" is doubled so that GTK shows it, and
// "\r" is removed. Example: "Save && &Exit_now" gives "Save & _Exit__now".
std::string MnemonicLabel(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      } else if (i + 1 < text.size()) {
        out += '_';
      }
    } else if (c == '_') {
      out += "__";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

namespace {

// The signal handlers receive a raw pointer to a Control. Pages therefore hold Controls through
// unique_ptr, so the address stays fixed while the vector grows.
struct Control {
  SheetWindowImpl* window = nullptr;
  int page = 0;
  int index = 0;
  ControlSpec spec;
  GtkWidget* widget = nullptr;   // what is placed on the page
  GtkWidget* input = nullptr;    // what the person uses (entry, text view, tree view...)
  GtkWidget* swatch = nullptr;   // a swatch button's colour area, a picture's area
  GtkListStore* store = nullptr; // list boxes and list views
  // Set only on the first button of each radio group.
  GtkWidget* noneRadio = nullptr;  // the hidden button a radio group shows when none is chosen
  // The state passed to the last Show, which the next Show compares against so it touches only
  // what changed.
  ControlShown shown;
  bool made = false;  // shown at least once
  // The id of a queued idle source. It is nonzero while a change waits to be handed on, and the
  // destructor removes it.
  guint pendingText = 0;  // a typed change waiting to be handed on
};

struct Page {
  GtkWidget* fixed = nullptr;
  GtkWidget* tab = nullptr;
  std::vector<std::unique_ptr<Control>> controls;
  // Whether the library paints the page's background. painted caches that picture until stale is
  // set.
  bool paints = false;
  cairo_surface_t* painted = nullptr;
  bool stale = true;
  int width = 0, height = 0;
};

}  // namespace

class SheetWindowImpl final : public toolkit::SheetWindow {
 public:
  SheetWindowImpl(const toolkit::SheetSpec& spec, toolkit::SheetEvents& events);
  ~SheetWindowImpl() override;

  void Show(int page, const std::vector<ControlShown>& controls, bool repaint) override;
  void SetFrontPage(int page) override;
  void Run() override;

  // Signal handlers.
  void Changed(Control& control);
  // True while Show or SetFrontPage is updating widgets. The signals those updates raise are then
  // not reported as the person's actions.
  bool Busy() const { return m_showing; }
  bool SwitchPage(int page);
  void Close();
  // Brings the next page (delta 1) or the one before (-1) to the front,
  // round from the last to the first.
  void TurnPage(int delta);
  bool DrawPage(int page, cairo_t* cr);
  toolkit::SheetEvents& Events() { return m_events; }
  // Quitting the loop lets Run recheck Ended and return.
  void AfterEvent() {
    if (m_events.Ended() && m_loop) g_main_loop_quit(m_loop);
  }

 private:
  GtkWidget* MakeControl(Control& control, GSList*& radioGroup, const std::vector<ControlSpec>& siblings);
  void ShowControl(Control& control, const ControlShown& shown);
  void ShowRadioGroups(Page& page);

  toolkit::SheetEvents& m_events;
  GtkWidget* m_window = nullptr;
  GtkWidget* m_notebook = nullptr;
  GtkCssProvider* m_css = nullptr;
  std::string m_cssClass;
  std::vector<Page> m_pages;
  std::vector<std::unique_ptr<Control>> m_buttons;
  GMainLoop* m_loop = nullptr;
  bool m_showing = false;
  int m_front = -1;
};

namespace {

SheetWindowImpl* AsWindow(gpointer data) { return static_cast<SheetWindowImpl*>(data); }

void OnControlSignal(GtkWidget*, gpointer data) {
  auto* control = static_cast<Control*>(data);
  control->window->Changed(*control);
}

// Typing over a selection is a deletion and an insertion: both are handed on
// as one change once GTK has made them, as the platform's edit box makes it.
gboolean OnTextSettled(gpointer data) {
  auto* control = static_cast<Control*>(data);
  control->pendingText = 0;
  control->window->Changed(*control);
  return G_SOURCE_REMOVE;
}

// Ignored during Show. At most one idle source is queued per control, so a delete followed by an
// insert reaches the library as a single TextChanged once the current emissions are over.
void OnTextChanged(gpointer data) {
  auto* control = static_cast<Control*>(data);
  if (control->window->Busy() || control->pendingText) return;
  control->pendingText = g_idle_add_full(G_PRIORITY_HIGH_IDLE, OnTextSettled, data, nullptr);
}

void OnTextBufferChanged(GtkTextBuffer*, gpointer data) { OnTextChanged(data); }
void OnEntryChanged(GtkEditable*, gpointer data) { OnTextChanged(data); }
void OnSelectionChanged(GtkTreeSelection*, gpointer data) { OnControlSignal(nullptr, data); }
void OnIconSelectionChanged(GtkIconView*, gpointer data) { OnControlSignal(nullptr, data); }

// Letters typed into a box that wants upper case come out in upper case,
// digits only into a number box, as the platform's edit box does.
void OnInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer data) {
  auto* control = static_cast<Control*>(data);
  const std::string typed = length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
  std::string wanted = typed;
  if (control->spec.style & kNumber)
    wanted.erase(std::remove_if(wanted.begin(), wanted.end(), [](char c) { return c < '0' || c > '9'; }), wanted.end());
  if (control->spec.style & kUpperCase) {
    gchar* upper = g_utf8_strup(wanted.c_str(), -1);
    wanted = upper;
    g_free(upper);
  }
  if (wanted == typed) return;
  g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(&OnInsertText), data);
  gtk_editable_insert_text(editable, wanted.c_str(), static_cast<gint>(wanted.size()), position);
  g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(&OnInsertText), data);
  g_signal_stop_emission_by_name(editable, "insert-text");
}

// A swatch value of 0xFFFFFFFF means no colour, and any other value is 0xRRGGBB filling the whole
// area. Otherwise the image is painted from a surface made for this one draw and destroyed after
// it.
gboolean OnDrawSwatch(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto* control = static_cast<Control*>(data);
  const int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
  if (control->shown.swatch != 0xFFFFFFFF) {
    const std::uint32_t rgb = control->shown.swatch;
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
  } else if (control->shown.image) {
    const toolkit::Image& image = *control->shown.image;
    cairo_surface_t* surface = SurfaceOf(image);
    // A button centres its bitmap; a picture shows it from its corner.
    const bool button = control->spec.kind == Kind::PushButton || control->spec.kind == Kind::DefPushButton;
    // Example: a 40-pixel-wide button and a 16-pixel image give x = 12.
    const int x = button ? (width - image.width) / 2 : 0, y = button ? (height - image.height) / 2 : 0;
    cairo_set_source_surface(cr, surface, x, y);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
  }
  return FALSE;
}

// The page index comes from the object data the constructor set. Returning FALSE lets the page's
// controls draw over the picture.
gboolean OnDrawPage(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto* window = AsWindow(data);
  const int page = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "corvane-page"));
  return window->DrawPage(page, cr) ? FALSE : FALSE;
}

void OnSwitchPage(GtkNotebook* notebook, GtkWidget*, guint page, gpointer data) {
  // Stopping the emission keeps the current tab when the library refuses the change.
  if (!AsWindow(data)->SwitchPage(static_cast<int>(page))) g_signal_stop_emission_by_name(notebook, "switch-page");
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  AsWindow(data)->Close();
  return TRUE;  // the sheet decides whether it ends
}

// Escape asks the sheet to close, exactly as the window's close button does.
gboolean OnKey(GtkWidget* window, GdkEventKey* event, gpointer data) {
  if (event->keyval == GDK_KEY_Escape) {
    AsWindow(data)->Close();
    return TRUE;
  }
  // Enter presses OK from any control but a push button (which it presses)
  // and a box that takes line breaks, as in the platform's dialogs: GTK
  // would tick a check box, open a drop-down list or activate a list's row.
  const bool enter =
      event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter || event->keyval == GDK_KEY_ISO_Enter;
  if (enter && !(event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SHIFT_MASK))) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    // Only these widget kinds are redirected. Entries reach the default through activates-default,
    // and other widgets keep GTK's handling.
    if (focus && (GTK_IS_TOGGLE_BUTTON(focus) || GTK_IS_TREE_VIEW(focus) || GTK_IS_ICON_VIEW(focus) ||
                  GTK_IS_NOTEBOOK(focus))) {
      gtk_window_activate_default(GTK_WINDOW(window));
      return TRUE;
    }
  }
  // Ctrl+Tab and Ctrl+Shift+Tab turn the pages, as in the platform's sheets
  // (GTK's own Ctrl+Page Down and Ctrl+Page Up work as well).
  const bool tab = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_ISO_Left_Tab ||
                   event->keyval == GDK_KEY_KP_Tab;
  // Shift+Tab arrives as ISO_Left_Tab, so either it or the Shift state turns the pages backwards.
  if (tab && (event->state & GDK_CONTROL_MASK)) {
    const bool back = event->keyval == GDK_KEY_ISO_Left_Tab || (event->state & GDK_SHIFT_MASK);
    AsWindow(data)->TurnPage(back ? -1 : 1);
    return TRUE;
  }
  return FALSE;
}

// Compares by pointer. A new image object with the same pixels counts as changed and is redrawn.
bool SameImage(const std::shared_ptr<const toolkit::Image>& a, const std::shared_ptr<const toolkit::Image>& b) {
  return a == b;
}

}  // namespace

// Copies the image row by row, because cairo's stride can be wider than width * 4. The flush
// before writing and the mark_dirty after follow cairo's rule for direct data access. The caller
// must destroy the surface.
cairo_surface_t* SurfaceOf(const toolkit::Image& image) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height; ++y)
    std::memcpy(data + static_cast<std::size_t>(y) * stride, image.pixels.data() + static_cast<std::size_t>(y) * image.width,
                static_cast<std::size_t>(image.width) * 4);
  cairo_surface_mark_dirty(surface);
  return surface;
}

// The caller owns the pixbuf and must unref it.
GdkPixbuf* PixbufOf(const toolkit::Image& image) {
  cairo_surface_t* surface = SurfaceOf(image);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, image.width, image.height);
  cairo_surface_destroy(surface);
  return pixbuf;
}

SheetWindowImpl::SheetWindowImpl(const toolkit::SheetSpec& spec, toolkit::SheetEvents& events) : m_events(events) {
  static int serial = 0;
  // Each window gets its own class, so its CSS applies only to this window even though the
  // provider is installed for the whole screen.
  m_cssClass = "corvane-sheet-" + std::to_string(++serial);
  // Controls as compact as the platform's, in the pages' font, so that they
  // fit the places the templates give them.
  const std::string scope = "." + m_cssClass;
  const std::string css =
      scope + " { font-family: \"" + spec.fontFamily + "\"; font-size: " + std::to_string(spec.fontPixels) + "px; }\n" +
      scope + " button, " + scope + " entry, " + scope + " combobox button, " + scope + " spinbutton" +
      " { min-height: 0; min-width: 0; padding: 0 3px; }\n" +
      scope + " .corvane-page checkbutton, " + scope + " .corvane-page radiobutton { padding: 0; min-height: 0; }\n" +
      scope + " check, " + scope + " radio { min-width: 13px; min-height: 13px; margin: 0 4px 0 0; padding: 0; }\n" +
      scope + " frame > border { border-radius: 0; }\n" +
      scope + " .corvane-swatch { margin: 0; }\n";
  m_css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(m_css, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(m_css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

  m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // The window keeps a reference of its own, so the destructor can destroy it and then drop that
  // reference.
  g_object_ref_sink(m_window);
  gtk_widget_set_name(m_window, "corvane-sheet");
  gtk_style_context_add_class(gtk_widget_get_style_context(m_window), m_cssClass.c_str());
  gtk_window_set_title(GTK_WINDOW(m_window), spec.caption.c_str());
  gtk_window_set_modal(GTK_WINDOW(m_window), TRUE);
  gtk_window_set_resizable(GTK_WINDOW(m_window), FALSE);
  gtk_window_set_type_hint(GTK_WINDOW(m_window), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_position(GTK_WINDOW(m_window), GTK_WIN_POS_CENTER_ON_PARENT);
  g_signal_connect(m_window, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(m_window, "key-press-event", G_CALLBACK(OnKey), this);
  SetOwner(GTK_WINDOW(m_window), spec.owner);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, kMargin);
  gtk_container_set_border_width(GTK_CONTAINER(box), kMargin);
  gtk_container_add(GTK_CONTAINER(m_window), box);
  m_notebook = gtk_notebook_new();
  gtk_widget_set_name(m_notebook, "corvane-tabs");
  gtk_box_pack_start(GTK_BOX(box), m_notebook, TRUE, TRUE, 0);

  // Every page asks for the size of the largest page, so the notebook keeps one size whichever tab
  // is in front.
  int pageWidth = 0, pageHeight = 0;
  for (const auto& pageSpec : spec.pages) {
    pageWidth = std::max(pageWidth, pageSpec.width);
    pageHeight = std::max(pageHeight, pageSpec.height);
  }
  m_pages.resize(spec.pages.size());
  for (std::size_t p = 0; p < spec.pages.size(); ++p) {
    const toolkit::PageSpec& pageSpec = spec.pages[p];
    Page& page = m_pages[p];
    page.paints = pageSpec.paints;
    page.width = pageSpec.width;
    page.height = pageSpec.height;
    page.fixed = gtk_fixed_new();
    gtk_widget_set_has_window(page.fixed, FALSE);
    gtk_style_context_add_class(gtk_widget_get_style_context(page.fixed), "corvane-page");
    gtk_widget_set_size_request(page.fixed, pageWidth, pageHeight);
    // OnDrawPage reads this to know which page it draws.
    g_object_set_data(G_OBJECT(page.fixed), "corvane-page", GINT_TO_POINTER(static_cast<int>(p)));
    gtk_widget_set_name(page.fixed, ("page:" + std::to_string(p)).c_str());
    g_signal_connect(page.fixed, "draw", G_CALLBACK(OnDrawPage), this);
    page.tab = gtk_label_new(pageSpec.title.c_str());
    gtk_widget_set_name(page.tab, ("tab:" + std::to_string(p)).c_str());
    // Shared across the page's controls, so that consecutive radio buttons join one group.
    GSList* radioGroup = nullptr;
    GList* focusChain = nullptr;
    for (std::size_t i = 0; i < pageSpec.controls.size(); ++i) {
      auto control = std::make_unique<Control>();
      control->window = this;
      control->page = static_cast<int>(p);
      control->index = static_cast<int>(i);
      control->spec = pageSpec.controls[i];
      GtkWidget* widget = MakeControl(*control, radioGroup, pageSpec.controls);
      control->widget = widget;
      gtk_widget_set_name(widget, ("control:" + std::to_string(p) + ":" + std::to_string(control->spec.id)).c_str());
      const toolkit::Rect& r = control->spec.rect;
      // A combo box's template height can be capped, here at kComboHeight.
      const int height = control->spec.kind == Kind::ComboBox ? std::min(r.height, kComboHeight) : r.height;
      gtk_widget_set_size_request(widget, std::max(r.width, 1), std::max(height, 1));
      gtk_fixed_put(GTK_FIXED(page.fixed), widget, r.x, r.y);
      gtk_widget_show_all(widget);
      // The hidden button only carries a group's "none chosen" state and is never shown.
      if (control->noneRadio) gtk_widget_hide(control->noneRadio);
      // Tab stops and all radio buttons join the focus chain, in the template's order.
      if (control->spec.style & kTabStop || control->spec.kind == Kind::RadioButton)
        focusChain = g_list_append(focusChain, widget);
      page.controls.push_back(std::move(control));
    }
    // Tab goes through the controls in the template's order.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(page.fixed), focusChain);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_list_free(focusChain);
    // Labels move the focus to the control after them, as a label's
    // mnemonic does in the platform's dialogs.
    for (std::size_t i = 0; i < page.controls.size(); ++i) {
      Control& label = *page.controls[i];
      if (label.spec.kind != Kind::Label) continue;
      for (std::size_t j = i + 1; j < page.controls.size(); ++j) {
        const Kind kind = page.controls[j]->spec.kind;
        if (kind == Kind::Label || kind == Kind::GroupBox || kind == Kind::Picture || kind == Kind::Frame) continue;
        // The label targets the input widget when there is one, such as an entry or view inside a
        // scrolled window, so the focus lands where the person types.
        gtk_label_set_mnemonic_widget(GTK_LABEL(label.widget), page.controls[j]->input ? page.controls[j]->input
                                                                                       : page.controls[j]->widget);
        break;
      }
    }
    gtk_widget_show(page.fixed);
    gtk_widget_show(page.tab);
    gtk_notebook_append_page(GTK_NOTEBOOK(m_notebook), page.fixed, page.tab);
  }
  // Connected only after all pages are appended, so the page switches that appending causes reach
  // no handler.
  g_signal_connect(m_notebook, "switch-page", G_CALLBACK(OnSwitchPage), this);

  GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kButtonGap);
  gtk_widget_set_halign(buttons, GTK_ALIGN_END);
  gtk_box_pack_start(GTK_BOX(box), buttons, FALSE, FALSE, 0);
  for (std::size_t i = 0; i < spec.buttons.size(); ++i) {
    auto control = std::make_unique<Control>();
    control->window = this;
    control->page = -1;
    control->index = static_cast<int>(i);
    control->spec = spec.buttons[i];
    // The label comes from the first Show, which sets it with mnemonics.
    control->widget = gtk_button_new_with_mnemonic("");
    gtk_widget_set_name(control->widget, ("control:-1:" + std::to_string(control->spec.id)).c_str());
    gtk_widget_set_size_request(control->widget, kButtonWidth, kButtonHeight);
    g_signal_connect(control->widget, "clicked", G_CALLBACK(OnControlSignal), control.get());
    gtk_box_pack_start(GTK_BOX(buttons), control->widget, FALSE, FALSE, 0);
    if (control->spec.kind == Kind::DefPushButton) {
      gtk_widget_set_can_default(control->widget, TRUE);
      // The default button is what Enter and gtk_window_activate_default press.
      gtk_window_set_default(GTK_WINDOW(m_window), control->widget);
    }
    m_buttons.push_back(std::move(control));
  }
  gtk_widget_show_all(buttons);
  gtk_widget_show(m_notebook);
  gtk_widget_show(box);
}

// The queued idle sources hold raw Control pointers, so they are removed before the controls go.
// The hidden radio buttons are unreferenced, the window is destroyed before its last reference is
// dropped, and the CSS provider is taken off the screen.
SheetWindowImpl::~SheetWindowImpl() {
  for (Page& page : m_pages) {
    if (page.painted) cairo_surface_destroy(page.painted);
    for (auto& control : page.controls) {
      if (control->pendingText) g_source_remove(control->pendingText);
      if (control->noneRadio) g_object_unref(control->noneRadio);
    }
  }
  if (m_window) {
    gtk_widget_destroy(m_window);
    g_object_unref(m_window);
  }
  gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(m_css));
  g_object_unref(m_css);
  if (m_loop) g_main_loop_unref(m_loop);
}

GtkWidget* SheetWindowImpl::MakeControl(Control& control, GSList*& radioGroup, const std::vector<ControlSpec>& siblings) {
  const ControlSpec& spec = control.spec;
  Control* data = &control;
  // Any control that is not a radio button ends a run, so a radio button after it starts a new
  // group.
  if (spec.kind != Kind::RadioButton) radioGroup = nullptr;
  switch (spec.kind) {
    case Kind::Label: {
      GtkWidget* label = gtk_label_new(nullptr);
      gtk_label_set_use_underline(GTK_LABEL(label), TRUE);
      gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
      gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
      gtk_label_set_xalign(GTK_LABEL(label), (spec.style & kCenter) ? 0.5f : (spec.style & kRight) ? 1.0f : 0.0f);
      gtk_label_set_justify(GTK_LABEL(label), (spec.style & kCenter)  ? GTK_JUSTIFY_CENTER
                                              : (spec.style & kRight) ? GTK_JUSTIFY_RIGHT
                                                                      : GTK_JUSTIFY_LEFT);
      gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
      // The label wraps within its place rather than widening it.
      gtk_label_set_max_width_chars(GTK_LABEL(label), 1);
      return label;
    }
    case Kind::Picture: {
      GtkWidget* area = gtk_drawing_area_new();
      control.swatch = area;
      g_signal_connect(area, "draw", G_CALLBACK(OnDrawSwatch), data);
      return area;
    }
    case Kind::Frame: {
      GtkWidget* frame = gtk_frame_new(nullptr);
      gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_ETCHED_IN);
      return frame;
    }
    case Kind::GroupBox: {
      GtkWidget* frame = gtk_frame_new(nullptr);
      GtkWidget* label = gtk_label_new(nullptr);
      gtk_label_set_use_underline(GTK_LABEL(label), TRUE);
      gtk_frame_set_label_widget(GTK_FRAME(frame), label);
      gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_ETCHED_IN);
      return frame;
    }
    case Kind::PushButton:
    case Kind::DefPushButton: {
      GtkWidget* button = gtk_button_new();
      gtk_button_set_use_underline(GTK_BUTTON(button), TRUE);
      g_signal_connect(button, "clicked", G_CALLBACK(OnControlSignal), data);
      return button;
    }
    case Kind::CheckBox: {
      GtkWidget* check = gtk_check_button_new_with_mnemonic("");
      g_signal_connect(check, "toggled", G_CALLBACK(OnControlSignal), data);
      return check;
    }
    case Kind::RadioButton: {
      // A run of radio buttons is one group, a new one from WS_GROUP on;
      // each group has a hidden button that is on while none is chosen.
      if (spec.groupStart) radioGroup = nullptr;
      GtkWidget* radio = gtk_radio_button_new_with_mnemonic(radioGroup, "");
      // The first button of a group gets a hidden partner in the same group, held by a sunk
      // reference because it is never packed into a container.
      if (!radioGroup) {
        control.noneRadio = gtk_radio_button_new_from_widget(GTK_RADIO_BUTTON(radio));
        g_object_ref_sink(control.noneRadio);
      }
      // The group list is refetched after each button, because adding a button changes it.
      radioGroup = gtk_radio_button_get_group(GTK_RADIO_BUTTON(radio));
      g_signal_connect(radio, "toggled", G_CALLBACK(OnControlSignal), data);
      return radio;
    }
    case Kind::Edit: {
      if (spec.style & kMultiLine) {
        GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                       (spec.style & kVScroll) ? GTK_POLICY_ALWAYS : GTK_POLICY_AUTOMATIC);
        gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
        GtkWidget* view = gtk_text_view_new();
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
        gtk_text_view_set_editable(GTK_TEXT_VIEW(view), !(spec.style & kReadOnly));
        gtk_container_add(GTK_CONTAINER(scrolled), view);
        control.input = view;
        g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), "changed", G_CALLBACK(OnTextBufferChanged), data);
        return scrolled;
      }
      GtkWidget* entry = gtk_entry_new();
      gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
      gtk_editable_set_editable(GTK_EDITABLE(entry), !(spec.style & kReadOnly));
      // One character keeps the entry's natural width from exceeding its place in the template.
      gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
      control.input = entry;
      g_signal_connect(entry, "insert-text", G_CALLBACK(OnInsertText), data);
      g_signal_connect(entry, "changed", G_CALLBACK(OnEntryChanged), data);
      return entry;
    }
    case Kind::ComboBox: {
      GtkWidget* combo = gtk_combo_box_text_new();
      g_signal_connect(combo, "changed", G_CALLBACK(OnControlSignal), data);
      return combo;
    }
    case Kind::ListBox: {
      // A list box has a single string column. A list view has a pixbuf column and a text column.
      control.store = gtk_list_store_new(1, G_TYPE_STRING);
      GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(control.store));
      gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), FALSE);
      gtk_tree_view_append_column(GTK_TREE_VIEW(view), gtk_tree_view_column_new_with_attributes(
                                                           "", gtk_cell_renderer_text_new(), "text", 0, nullptr));
      GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
      gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
      gtk_container_add(GTK_CONTAINER(scrolled), view);
      control.input = view;
      g_signal_connect(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)), "changed", G_CALLBACK(OnSelectionChanged), data);
      return scrolled;
    }
    case Kind::ListView: {
      control.store = gtk_list_store_new(2, GDK_TYPE_PIXBUF, G_TYPE_STRING);
      GtkWidget* view = gtk_icon_view_new_with_model(GTK_TREE_MODEL(control.store));
      gtk_icon_view_set_pixbuf_column(GTK_ICON_VIEW(view), 0);
      gtk_icon_view_set_text_column(GTK_ICON_VIEW(view), 1);
      gtk_icon_view_set_selection_mode(GTK_ICON_VIEW(view), GTK_SELECTION_SINGLE);
      gtk_icon_view_set_item_width(GTK_ICON_VIEW(view), kIconSpacingX - 12);
      gtk_icon_view_set_column_spacing(GTK_ICON_VIEW(view), 12);
      gtk_icon_view_set_row_spacing(GTK_ICON_VIEW(view), kIconSpacingY - 48);
      gtk_icon_view_set_margin(GTK_ICON_VIEW(view), 2);
      gtk_icon_view_set_item_padding(GTK_ICON_VIEW(view), 2);
      GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
      gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
      gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
      gtk_container_add(GTK_CONTAINER(scrolled), view);
      control.input = view;
      g_signal_connect(view, "selection-changed", G_CALLBACK(OnIconSelectionChanged), data);
      return scrolled;
    }
  }
  (void)siblings;
  // Answers an empty label for any other kind of control.
  return gtk_label_new(nullptr);
}

// A negative page index addresses the sheet's buttons, and an index past the last page is ignored.
// Controls pair with entries by position, and extras on either side are left alone. m_showing is
// saved and restored, so a nested call keeps the outer flag.
void SheetWindowImpl::Show(int pageIndex, const std::vector<ControlShown>& controls, bool repaint) {
  std::vector<std::unique_ptr<Control>>* list = nullptr;
  Page* page = nullptr;
  if (pageIndex < 0) {
    list = &m_buttons;
  } else if (pageIndex < static_cast<int>(m_pages.size())) {
    page = &m_pages[static_cast<std::size_t>(pageIndex)];
    list = &page->controls;
  }
  if (!list) return;
  const bool outer = m_showing;
  m_showing = true;
  for (std::size_t i = 0; i < list->size() && i < controls.size(); ++i) ShowControl(*(*list)[i], controls[i]);
  if (page) {
    ShowRadioGroups(*page);
    // A painting page with no picture yet is marked stale even without repaint, so it gets its
    // first picture.
    if (repaint || !page->painted) {
      page->stale = true;
      if (page->paints) gtk_widget_queue_draw(page->fixed);
    }
  }
  m_showing = outer;
}

void SheetWindowImpl::ShowControl(Control& control, const ControlShown& shown) {
  GtkWidget* widget = control.widget;
  const bool first = !control.made;
  ControlShown& was = control.shown;
  const Kind kind = control.spec.kind;
  // Every control of a page comes through here. first forces each setting on the first call, and
  // later calls change only what differs from was.
  const std::string label = MnemonicLabel(shown.text);
  switch (kind) {
    case Kind::Label:
      if (first || was.text != shown.text) gtk_label_set_label(GTK_LABEL(widget), label.c_str());
      break;
    case Kind::GroupBox:
      if (first || was.text != shown.text)
        gtk_label_set_label(GTK_LABEL(gtk_frame_get_label_widget(GTK_FRAME(widget))), label.c_str());
      break;
    case Kind::Picture:
      if (first || !SameImage(was.image, shown.image)) gtk_widget_queue_draw(widget);
      break;
    case Kind::Frame:
      break;
    case Kind::PushButton:
    case Kind::DefPushButton: {
      // A swatch or a bitmap instead of the text.
      const bool picture = shown.swatch != 0xFFFFFFFF || (shown.image && shown.text.empty());
      if (picture && !control.swatch) {
        // The label child is removed before the drawing area goes in. Switching back removes the
        // area, and set_label rebuilds a label.
        if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget))) gtk_container_remove(GTK_CONTAINER(widget), child);
        control.swatch = gtk_drawing_area_new();
        gtk_style_context_add_class(gtk_widget_get_style_context(control.swatch), "corvane-swatch");
        g_signal_connect(control.swatch, "draw", G_CALLBACK(OnDrawSwatch), &control);
        gtk_container_add(GTK_CONTAINER(widget), control.swatch);
        gtk_widget_show(control.swatch);
      } else if (!picture && control.swatch) {
        gtk_container_remove(GTK_CONTAINER(widget), control.swatch);
        control.swatch = nullptr;
        gtk_button_set_label(GTK_BUTTON(widget), label.c_str());
      }
      if (control.swatch) {
        if (first || was.swatch != shown.swatch || !SameImage(was.image, shown.image)) gtk_widget_queue_draw(control.swatch);
        gtk_widget_set_tooltip_text(widget, shown.text.empty() ? nullptr : MnemonicLabel(shown.text).c_str());
      } else if (first || was.text != shown.text) {
        gtk_button_set_label(GTK_BUTTON(widget), label.c_str());
        gtk_button_set_use_underline(GTK_BUTTON(widget), TRUE);
      }
      break;
    }
    case Kind::CheckBox:
    case Kind::RadioButton:
      if (first || was.text != shown.text) gtk_button_set_label(GTK_BUTTON(widget), label.c_str());
      // Set only when the state differs, which avoids a needless toggled emission.
      if (kind == Kind::CheckBox && (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)) != 0) != (shown.check != 0))
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), shown.check != 0);
      // Radio buttons are only ever turned on here; turning one on turns off the rest of its
      // group. A group with none chosen is handled by ShowRadioGroups.
      if (kind == Kind::RadioButton && shown.check && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)))
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), TRUE);
      break;
    case Kind::Edit:
      if (control.spec.style & kMultiLine) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(control.input));
        GtkTextIter start, end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        gchar* now = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        std::string wanted;
        // Drops the "\r" of "\r\n" line ends. The buffer is replaced only when its text differs,
        // which leaves the cursor alone while the person types.
        for (char c : shown.text)
          if (c != '\r') wanted += c;
        if (wanted != now) gtk_text_buffer_set_text(buffer, wanted.c_str(), -1);
        g_free(now);
      } else {
        if (first || was.limit != shown.limit) gtk_entry_set_max_length(GTK_ENTRY(control.input), shown.limit);
        if (shown.text != gtk_entry_get_text(GTK_ENTRY(control.input)))
          gtk_entry_set_text(GTK_ENTRY(control.input), shown.text.c_str());
      }
      break;
    case Kind::ComboBox:
      if (first || was.items != shown.items) {
        gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(widget));
        for (const std::string& item : shown.items) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget), item.c_str());
      }
      // A selection of -1 clears the combo box.
      if (gtk_combo_box_get_active(GTK_COMBO_BOX(widget)) != shown.selection)
        gtk_combo_box_set_active(GTK_COMBO_BOX(widget), shown.selection);
      break;
    case Kind::ListBox: {
      if (first || was.items != shown.items) {
        gtk_list_store_clear(control.store);
        for (const std::string& item : shown.items)
          gtk_list_store_insert_with_values(control.store, nullptr, -1, 0, item.c_str(), -1);
      }
      GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(control.input));
      GtkTreeModel* model = nullptr;
      GtkTreeIter iter;
      int selected = -1;
      if (gtk_tree_selection_get_selected(selection, &model, &iter)) {
        GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
        selected = gtk_tree_path_get_indices(path)[0];
        gtk_tree_path_free(path);
      }
      if (selected != shown.selection) {
        gtk_tree_selection_unselect_all(selection);
        // A selection out of range leaves the list with nothing selected.
        if (shown.selection >= 0 && shown.selection < static_cast<int>(shown.items.size())) {
          GtkTreePath* path = gtk_tree_path_new_from_indices(shown.selection, -1);
          gtk_tree_selection_select_path(selection, path);
          gtk_tree_path_free(path);
        }
      }
      break;
    }
    case Kind::ListView: {
      // The store is rebuilt only when the items, or the identity of their icons, change. A
      // rebuild loses the selection, so !same below forces it to be reselected.
      bool same = !first && was.items == shown.items && was.icons.size() == shown.icons.size();
      for (std::size_t i = 0; same && i < shown.icons.size(); ++i) same = SameImage(was.icons[i], shown.icons[i]);
      if (!same) {
        gtk_list_store_clear(control.store);
        for (std::size_t i = 0; i < shown.items.size(); ++i) {
          GdkPixbuf* pixbuf = i < shown.icons.size() && shown.icons[i] ? PixbufOf(*shown.icons[i]) : nullptr;
          gtk_list_store_insert_with_values(control.store, nullptr, -1, 0, pixbuf, 1, shown.items[i].c_str(), -1);
          if (pixbuf) g_object_unref(pixbuf);
        }
      }
      GList* selected = gtk_icon_view_get_selected_items(GTK_ICON_VIEW(control.input));
      const int mark = selected ? gtk_tree_path_get_indices(static_cast<GtkTreePath*>(selected->data))[0] : -1;
      g_list_free_full(selected, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
      if (mark != shown.selection || !same) {
        gtk_icon_view_unselect_all(GTK_ICON_VIEW(control.input));
        if (shown.selection >= 0 && shown.selection < static_cast<int>(shown.items.size())) {
          GtkTreePath* path = gtk_tree_path_new_from_indices(shown.selection, -1);
          gtk_icon_view_select_path(GTK_ICON_VIEW(control.input), path);
          gtk_icon_view_scroll_to_path(GTK_ICON_VIEW(control.input), path, FALSE, 0, 0);
          gtk_tree_path_free(path);
        }
      }
      break;
    }
  }
  // Enabled and visible are applied after the kind-specific updates, and only when they change.
  if (first || was.enabled != shown.enabled) gtk_widget_set_sensitive(widget, shown.enabled);
  if (first || was.visible != shown.visible) gtk_widget_set_visible(widget, shown.visible);
  // Focus is grabbed every time the state asks for it, not only when it changes.
  if (shown.focus) gtk_widget_grab_focus(control.input ? control.input : widget);
  was = shown;
  control.made = true;
}

// A group runs from a button with a hidden partner up to the next such button or the first control
// that is not a radio button. Turning the hidden button on turns all visible buttons in the group
// off.
void SheetWindowImpl::ShowRadioGroups(Page& page) {
  // A group none of whose buttons the page has chosen shows none chosen.
  for (std::size_t i = 0; i < page.controls.size(); ++i) {
    Control& first = *page.controls[i];
    if (!first.noneRadio) continue;
    bool any = false;
    for (std::size_t j = i; j < page.controls.size(); ++j) {
      const Control& c = *page.controls[j];
      if (c.spec.kind != Kind::RadioButton || (j > i && c.noneRadio)) break;
      any = any || c.shown.check != 0;
    }
    if (!any && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(first.noneRadio)))
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(first.noneRadio), TRUE);
  }
}

void SheetWindowImpl::SetFrontPage(int page) {
  if (page < 0 || page >= static_cast<int>(m_pages.size())) return;
  // Recorded so that SwitchPage treats the switch to this page as already accepted and does not
  // report it back.
  m_front = page;
  if (gtk_notebook_get_current_page(GTK_NOTEBOOK(m_notebook)) == page) return;
  const bool outer = m_showing;
  m_showing = true;
  gtk_notebook_set_current_page(GTK_NOTEBOOK(m_notebook), page);
  m_showing = outer;
}

bool SheetWindowImpl::SwitchPage(int page) {
  // Switches made by Show or SetFrontPage, and switches to the page already in front, pass without
  // asking the library.
  if (m_showing || page == m_front) return true;
  const bool accepted = m_events.SelectPage(page);
  AfterEvent();
  return accepted;
}

void SheetWindowImpl::TurnPage(int delta) {
  const int count = static_cast<int>(m_pages.size());
  if (count < 2) return;
  const int current = gtk_notebook_get_current_page(GTK_NOTEBOOK(m_notebook));
  // The double modulo handles a negative step: current 0, delta -1, count 3 gives 2. The switch
  // goes through OnSwitchPage, so the library can refuse it.
  gtk_notebook_set_current_page(GTK_NOTEBOOK(m_notebook), ((current + delta) % count + count) % count);
}

void SheetWindowImpl::Close() {
  // Ignored while Show runs. Whether the sheet ends is up to the library, which AfterEvent checks.
  if (m_showing) return;
  m_events.CloseRequested();
  AfterEvent();
}

void SheetWindowImpl::Changed(Control& control) {
  if (m_showing || m_events.Ended()) return;
  GtkWidget* widget = control.widget;
  switch (control.spec.kind) {
    case Kind::PushButton:
    case Kind::DefPushButton:
    case Kind::CheckBox:
      m_events.Clicked(control.page, control.index);
      break;
    // Toggled also fires on the button being turned off, so only the one turned on is reported.
    case Kind::RadioButton:
      if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget))) m_events.Clicked(control.page, control.index);
      break;
    case Kind::Edit: {
      std::string text;
      if (control.spec.style & kMultiLine) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(control.input));
        GtkTextIter start, end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        gchar* now = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        text = now;
        g_free(now);
      } else {
        text = gtk_entry_get_text(GTK_ENTRY(control.input));
      }
      m_events.TextChanged(control.page, control.index, text);
      break;
    }
    case Kind::ComboBox:
      m_events.Selected(control.page, control.index, gtk_combo_box_get_active(GTK_COMBO_BOX(widget)));
      break;
    case Kind::ListBox: {
      GtkTreeModel* model = nullptr;
      GtkTreeIter iter;
      if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(control.input)), &model, &iter))
        break;
      GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
      m_events.Selected(control.page, control.index, gtk_tree_path_get_indices(path)[0]);
      gtk_tree_path_free(path);
      break;
    }
    case Kind::ListView: {
      GList* selected = gtk_icon_view_get_selected_items(GTK_ICON_VIEW(control.input));
      if (selected)
        m_events.Selected(control.page, control.index, gtk_tree_path_get_indices(static_cast<GtkTreePath*>(selected->data))[0]);
      g_list_free_full(selected, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
      break;
    }
    default:
      break;
  }
  AfterEvent();
}

// The library's picture is cached until Show marks the page stale. A paint that fails or is empty
// keeps the previous picture, and the page is marked fresh either way. Answers false when there is
// nothing to draw.
bool SheetWindowImpl::DrawPage(int index, cairo_t* cr) {
  Page& page = m_pages[static_cast<std::size_t>(index)];
  if (!page.paints) return false;
  if (page.stale) {
    toolkit::Image image;
    if (m_events.Paint(index, kPageFace, image) && image.width > 0 && image.height > 0) {
      if (page.painted) cairo_surface_destroy(page.painted);
      page.painted = SurfaceOf(image);
    }
    page.stale = false;
  }
  if (!page.painted) return false;
  cairo_set_source_surface(cr, page.painted, 0, 0);
  cairo_paint(cr);
  return true;
}

void SheetWindowImpl::Run() {
  // A sheet that ended before it was shown never appears.
  if (m_events.Ended()) return;
  m_loop = g_main_loop_new(nullptr, FALSE);
  gtk_window_present(GTK_WINDOW(m_window));
  gtk_widget_show(m_window);
  // The focus starts on the front page's first control that takes it, as
  // in the platform's dialogs, unless the page has put it somewhere (GTK
  // would start on the tabs).  Only shown controls take it.
  const int front = gtk_notebook_get_current_page(GTK_NOTEBOOK(m_notebook));
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(m_window));
  // The focus moves only if nothing has it yet or the tabs have it.
  if ((!focus || focus == m_notebook) && front >= 0)
    gtk_widget_child_focus(m_pages[static_cast<std::size_t>(front)].fixed, GTK_DIR_TAB_FORWARD);
  PushModal(GTK_WINDOW(m_window));
  while (!m_events.Ended()) g_main_loop_run(m_loop);
  PopModal(GTK_WINDOW(m_window));
  gtk_widget_hide(m_window);
}

// Creates the GTK sheet window for the toolkit layer.
std::unique_ptr<toolkit::SheetWindow> MakeSheetWindow(const toolkit::SheetSpec& spec, toolkit::SheetEvents& events) {
  return std::make_unique<SheetWindowImpl>(spec, events);
}

}  // namespace corvane::gtk
