// The toolkit module on GTK 3: its entry point, the message boxes and the
// common dialogs (GTK's colour, font and file choosers), and the owners of
// the windows it shows.  It works inside a host that runs GTK itself (the
// windows run a nested main loop, as GTK's own dialogs do) and in a plain
// process, where it opens the display itself.
#include "system/gtk/GtkToolkit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glib/gi18n.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace corvane::gtk {

namespace {

// The Win32 box types and answers the library speaks.
constexpr unsigned kTypeMask = 0x000F, kOkCancel = 0x0001, kYesNoCancel = 0x0003, kYesNo = 0x0004;
// The icon nibble of the Win32 type word. MessageBox maps hand, question and exclamation to GTK's
// error, question and warning kinds; any other value gives an info box.
constexpr unsigned kIconMask = 0x00F0, kIconHand = 0x0010, kIconQuestion = 0x0020, kIconExclamation = 0x0030;
// The only answers MessageBox returns; each GTK response is translated into one of these.
constexpr int kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7;

// A function-local static, created on first use and shared by every window of the module.
// PushModal and PopModal keep it in order, and TopWindow reads its last entry as the owner for new
// windows.
std::vector<GtkWindow*>& ModalStack() {
  static std::vector<GtkWindow*> stack;
  return stack;
}

// Looks the English text up in GTK's own "gtk30" translation domain, so buttons and titles read as
// they do in GTK's own dialogs. A text with no translation comes back unchanged.
const char* GtkText(const char* text) { return g_dgettext("gtk30", text); }

#ifdef GDK_WINDOWING_X11
// Runs once the widget has its GDK window. data is the host's X window id, packed into the pointer
// by SetOwner. The error trap turns an X error for an owner that no longer exists into a null
// foreign window, and the dialog is then shown with no owner.
void OnRealizeOwned(GtkWidget* widget, gpointer data) {
  const auto owner = static_cast<::Window>(reinterpret_cast<std::uintptr_t>(data));
  GdkDisplay* display = gtk_widget_get_display(widget);
  // An X window id has no meaning on any other display, such as Wayland.
  if (!GDK_IS_X11_DISPLAY(display)) return;
  gdk_x11_display_error_trap_push(display);
  GdkWindow* foreign = gdk_x11_window_foreign_new_for_display(display, owner);
  gdk_x11_display_error_trap_pop_ignored(display);
  if (!foreign) return;
  gdk_window_set_transient_for(gtk_widget_get_window(widget), foreign);
  g_object_unref(foreign);
}
#endif

// The window of the process that is on top: the innermost running sheet,
// else the host's active window.
GtkWindow* TopWindow(GtkWindow* except) {
  // A running sheet wins even when it is not the active window. Otherwise the last visible, active
  // toplevel in GTK's list is chosen, and null is returned when none is active.
  if (!ModalStack().empty()) return ModalStack().back();
  GtkWindow* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* each = windows; each; each = each->next) {
    auto* window = GTK_WINDOW(each->data);
    // except is the window being set up, so it can never become its own owner.
    if (window != except && gtk_widget_get_visible(GTK_WIDGET(window)) && gtk_window_is_active(window)) found = window;
  }
  // Frees only the list; the windows in it are not released.
  g_list_free(windows);
  return found;
}

// Runs a dialog of GTK's modally, owned as the library's windows are.
int RunDialog(GtkWidget* dialog, std::uintptr_t owner = 0) {
  // The owner is set before gtk_dialog_run shows the dialog, so the realize handler is in place
  // first. Pushing the dialog makes any window opened from inside its nested loop belong to it.
  // The caller still owns the dialog and must destroy it.
  SetOwner(GTK_WINDOW(dialog), owner);
  PushModal(GTK_WINDOW(dialog));
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  PopModal(GTK_WINDOW(dialog));
  return response;
}

// Builds the Pango string that the font chooser starts from. An empty face becomes "Sans". The
// weight is cast with no mapping, so FontChoice.weight must already be on Pango's scale (400
// normal, 700 bold).
std::string FontDescription(const toolkit::FontChoice& font) {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.face.empty() ? "Sans" : font.face.c_str());
  pango_font_description_set_weight(description, static_cast<PangoWeight>(font.weight));
  pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  // Points at the screen's 96 pixels per inch.
  const int pixels = font.pixels > 0 ? font.pixels : 16;
  // For example, 16 px becomes 16 × 72 / 96 = 12 pt, which is 12 × PANGO_SCALE (1024) = 12288
  // Pango units. A pixel size of zero or less is treated as 16.
  pango_font_description_set_size(description, static_cast<gint>(std::lround(pixels * 72.0 / 96.0 * PANGO_SCALE)));
  gchar* text = pango_font_description_to_string(description);
  std::string out = text;
  g_free(text);
  pango_font_description_free(description);
  return out;
}

// Reads 0xRRGGBB and ignores the top byte; alpha is always 1. For example, 0xFF8000 gives (1.0,
// 0.502, 0.0).
GdkRGBA Rgba(std::uint32_t rgb) {
  return GdkRGBA{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1.0};
}

std::uint32_t FromRgba(const GdkRGBA& rgba) {
  // Clamps each channel to 0..1 and rounds it, so 0.5 becomes round(127.5) = 128. This reverses
  // Rgba exactly for 8-bit channels, and alpha is dropped.
  auto channel = [](double value) { return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
  return (channel(rgba.red) << 16) | (channel(rgba.green) << 8) | channel(rgba.blue);
}

class GtkToolkit final : public toolkit::Toolkit {
 public:
  // Returns true without calling gtk_init_check again when a display is already open.
  // gtk_init_check returns FALSE when no display can be opened, instead of ending the process.
  bool Available() override {
    // A host that runs GTK has its display open already.
    if (gdk_display_get_default()) return true;
    // The process's locale is the host's to set: numbers the library reads
    // and writes must not change their form because a window was shown.
    gtk_disable_setlocale();
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }

  std::unique_ptr<toolkit::SheetWindow> MakeSheet(const toolkit::SheetSpec& spec, toolkit::SheetEvents& events) override {
    return MakeSheetWindow(spec, events);
  }

  // Only the types OK/Cancel, Yes/No and Yes/No/Cancel get their own buttons; any other value in
  // the type nibble shows OK alone. No parent is passed here, because RunDialog sets the owner.
  int MessageBox(const std::string& caption, const std::string& text, unsigned type) override {
    GtkMessageType kind = GTK_MESSAGE_INFO;
    switch (type & kIconMask) {
      case kIconHand: kind = GTK_MESSAGE_ERROR; break;
      case kIconQuestion: kind = GTK_MESSAGE_QUESTION; break;
      case kIconExclamation: kind = GTK_MESSAGE_WARNING; break;
      default: break;
    }
    const unsigned buttons = type & kTypeMask;
    // The "%s" format keeps a '%' in the text from being read as a format directive.
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, kind, GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_widget_set_name(dialog, "corvane-message");
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    switch (buttons) {
      case kOkCancel:
        // GTK places later buttons toward the end, so OK sits after Cancel. OK is also the
        // default, so Enter answers OK.
        gtk_dialog_add_buttons(GTK_DIALOG(dialog), GtkText("_Cancel"), GTK_RESPONSE_CANCEL, GtkText("_OK"),
                               GTK_RESPONSE_OK, nullptr);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        break;
      case kYesNo:
      case kYesNoCancel:
        // Cancel is added ahead of No and Yes. Both Yes/No types make Yes the default.
        if (buttons == kYesNoCancel) gtk_dialog_add_button(GTK_DIALOG(dialog), GtkText("_Cancel"), GTK_RESPONSE_CANCEL);
        gtk_dialog_add_buttons(GTK_DIALOG(dialog), GtkText("_No"), GTK_RESPONSE_NO, GtkText("_Yes"), GTK_RESPONSE_YES,
                               nullptr);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_YES);
        break;
      default:
        gtk_dialog_add_button(GTK_DIALOG(dialog), GtkText("_OK"), GTK_RESPONSE_OK);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        break;
    }
    const int response = RunDialog(dialog);
    gtk_widget_destroy(dialog);
    switch (response) {
      case GTK_RESPONSE_OK: return kIdOk;
      case GTK_RESPONSE_CANCEL: return kIdCancel;
      case GTK_RESPONSE_YES: return kIdYes;
      case GTK_RESPONSE_NO: return kIdNo;
      // A response from none of the four buttons lands here. For example, a Yes/No box closed this
      // way returns kIdNo, type 0 returns kIdOk, and every other type, including ones that showed
      // only OK, returns kIdCancel.
      default:
        // Closed with the window's button or Escape: what Escape answers in
        // the platform's box.
        return buttons == kYesNo ? kIdNo : buttons == 0 ? kIdOk : kIdCancel;
    }
  }

  // color is both input and output, and it changes only on OK. With alpha turned off, the
  // chooser's alpha never reaches FromRgba.
  int ChooseColor(std::uint32_t& color) override {
    GtkWidget* dialog = gtk_color_chooser_dialog_new(GtkText("Pick a Color"), nullptr);
    gtk_widget_set_name(dialog, "corvane-color");
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), FALSE);
    const GdkRGBA initial = Rgba(color);
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &initial);
    // The editor of the colour it starts from, with its hexadecimal box.
    g_object_set(dialog, "show-editor", TRUE, nullptr);
    const int response = RunDialog(dialog);
    if (response == GTK_RESPONSE_OK) {
      GdkRGBA chosen;
      gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &chosen);
      color = FromRgba(chosen);
    }
    gtk_widget_destroy(dialog);
    return response == GTK_RESPONSE_OK ? toolkit::kConfirmed : toolkit::kCancelled;
  }

  // font is both input and output, and is written only when OK produces a description. The three
  // effect widgets exist only when font.effects is set, and they are read only under the same
  // test.
  int ChooseFont(toolkit::FontChoice& font) override {
    GtkWidget* dialog = gtk_font_chooser_dialog_new(GtkText("Pick a Font"), nullptr);
    gtk_widget_set_name(dialog, "corvane-font");
    const std::string initial = FontDescription(font);
    gtk_font_chooser_set_font(GTK_FONT_CHOOSER(dialog), initial.c_str());
    // The effects the platform's font dialog offers beside the font.
    GtkWidget* underline = nullptr;
    GtkWidget* strikeOut = nullptr;
    GtkWidget* colorButton = nullptr;
    if (font.effects) {
      GtkWidget* effects = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
      gtk_widget_set_margin_start(effects, 6);
      gtk_widget_set_margin_end(effects, 6);
      // These labels are not passed through GtkText, so they stay in English.
      underline = gtk_check_button_new_with_mnemonic("_Underline");
      strikeOut = gtk_check_button_new_with_mnemonic("Stri_keout");
      gtk_widget_set_name(underline, "corvane-font-underline");
      gtk_widget_set_name(strikeOut, "corvane-font-strikeout");
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(underline), font.underline);
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(strikeOut), font.strikeOut);
      const GdkRGBA rgba = Rgba(font.color);
      colorButton = gtk_color_button_new_with_rgba(&rgba);
      gtk_widget_set_name(colorButton, "corvane-font-color");
      gtk_box_pack_start(GTK_BOX(effects), underline, FALSE, FALSE, 0);
      gtk_box_pack_start(GTK_BOX(effects), strikeOut, FALSE, FALSE, 0);
      gtk_box_pack_end(GTK_BOX(effects), colorButton, FALSE, FALSE, 0);
      gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), effects, FALSE, FALSE, 0);
      // gtk_dialog_run shows only the dialog itself, so a row added after creation would stay
      // hidden without this call.
      gtk_widget_show_all(effects);
    }
    const int response = RunDialog(dialog);
    PangoFontDescription* chosen =
        response == GTK_RESPONSE_OK ? gtk_font_chooser_get_font_desc(GTK_FONT_CHOOSER(dialog)) : nullptr;
    if (chosen) {
      if (const char* family = pango_font_description_get_family(chosen)) font.face = family;
      const double size = pango_font_description_get_size(chosen) / static_cast<double>(PANGO_SCALE);
      if (size > 0)
        font.pixels = static_cast<int>(
            std::lround(pango_font_description_get_size_is_absolute(chosen) ? size : size * 96.0 / 72.0));
      font.weight = static_cast<int>(pango_font_description_get_weight(chosen));
      // Any style other than normal, oblique included, counts as italic.
      font.italic = pango_font_description_get_style(chosen) != PANGO_STYLE_NORMAL;
      if (font.effects) {
        font.underline = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(underline)) != FALSE;
        font.strikeOut = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(strikeOut)) != FALSE;
        GdkRGBA rgba;
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(colorButton), &rgba);
        font.color = FromRgba(rgba);
      }
      pango_font_description_free(chosen);
    }
    gtk_widget_destroy(dialog);
    return chosen ? toolkit::kConfirmed : toolkit::kCancelled;
  }

  // file.path is written only when Save or Open is accepted and the chooser returns a local
  // filename. Otherwise the call returns kCancelled.
  int ChooseFile(toolkit::FileChoice& file) override {
    const GtkFileChooserAction action = file.open ? GTK_FILE_CHOOSER_ACTION_OPEN : GTK_FILE_CHOOSER_ACTION_SAVE;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        GtkText(file.open ? "Select a File" : "Save File"), nullptr, action, GtkText("_Cancel"), GTK_RESPONSE_CANCEL,
        GtkText(file.open ? "_Open" : "_Save"), GTK_RESPONSE_ACCEPT, nullptr);
    gtk_widget_set_name(dialog, "corvane-file");
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    // Limits the chooser to local files, so gtk_file_chooser_get_filename can return a path.
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(dialog), TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
    for (const toolkit::FileFilter& each : file.filters) {
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, each.description.c_str());
      std::size_t start = 0;
      // Splits the patterns at ';' and skips empty pieces. For example, "*.a;" gives "*.a", then
      // an empty piece at start 4, then start 5 ends the loop.
      while (start <= each.patterns.size()) {
        std::size_t end = each.patterns.find(';', start);
        if (end == std::string::npos) end = each.patterns.size();
        const std::string pattern = each.patterns.substr(start, end - start);
        if (!pattern.empty()) gtk_file_filter_add_pattern(filter, pattern.c_str());
        start = end + 1;
      }
      // The chooser takes the new filter's floating reference, so the filter is not released here.
      gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);
    }
    const std::string folder = file.initialFolder.empty() ? std::string() : file.initialFolder;
    const std::string whole = folder.empty() ? file.initialName : folder + "/" + file.initialName;
    // An existing regular file is preselected, and the chooser opens in its folder. Otherwise the
    // folder is used if it exists, and a save dialog also fills in the name box.
    if (file.open && !file.initialName.empty() && g_file_test(whole.c_str(), G_FILE_TEST_IS_REGULAR)) {
      gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), whole.c_str());
    } else {
      if (!folder.empty() && g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR))
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), folder.c_str());
      if (!file.open && !file.initialName.empty())
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), file.initialName.c_str());
    }
    const int response = RunDialog(dialog);
    bool chosen = false;
    if (response == GTK_RESPONSE_ACCEPT) {
      // A null filename is treated as a cancel.
      if (gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
        file.path = path;
        g_free(path);
        chosen = true;
      }
    }
    gtk_widget_destroy(dialog);
    return chosen ? toolkit::kConfirmed : toolkit::kCancelled;
  }
};

}  // namespace

// On X11 with a named owner, the link must wait until realize, because the GDK window does not
// exist yet. Otherwise the owner id is ignored and the top window is used; if there is none, the
// window gets no owner.
void SetOwner(GtkWindow* window, std::uintptr_t owner) {
#ifdef GDK_WINDOWING_X11
  if (owner && GDK_IS_X11_DISPLAY(gdk_display_get_default())) {
    g_signal_connect(window, "realize", G_CALLBACK(OnRealizeOwned), reinterpret_cast<gpointer>(owner));
    return;
  }
#endif
  (void)owner;
  if (GtkWindow* top = TopWindow(window)) gtk_window_set_transient_for(window, top);
}

void PushModal(GtkWindow* window) { ModalStack().push_back(window); }

// Removes the first match wherever it sits, so a sheet that closes out of order leaves the others
// in place. A window that is not in the stack is ignored.
void PopModal(GtkWindow* window) {
  auto& stack = ModalStack();
  for (auto it = stack.begin(); it != stack.end(); ++it) {
    if (*it == window) {
      stack.erase(it);
      break;
    }
  }
}

}  // namespace corvane::gtk

extern "C" __attribute__((visibility("default"))) corvane::toolkit::Toolkit* corvane_toolkit(int interfaceVersion) {
  // A host built for another interface version gets null instead of a table it would misread.
  if (interfaceVersion != corvane::toolkit::kInterfaceVersion) return nullptr;
  // Created on the first matching call and kept until the process exits; every later call returns
  // the same object.
  static corvane::gtk::GtkToolkit kit;
  return &kit;
}
