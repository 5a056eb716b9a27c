// The boundary between the library and the toolkit module that shows its
// sheets, message boxes and common dialogs in real windows on a Linux
// desktop (libcorvane-gtk.so, GTK 3).  The module is loaded the first time a
// window is wanted and a display is there (ToolkitModule.cpp), so a host
// without a display, or one that uses another toolkit, never loads GTK.
//
// Only plain values cross this boundary: texts in UTF-8, pixels as 32-bit
// premultiplied ARGB (cairo's format), sizes in pixels.  The module holds no
// behaviour of the pages: it shows what the library gives it and hands every
// action of the person back through SheetEvents, on the thread that runs the
// window (the toolkit's main thread), while the window runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvane::toolkit {

// Changes whenever the interface below changes: a module of another version
// is not used.
constexpr int kInterfaceVersion = 1;
// The function the module exports: answers its Toolkit (never deleted).
constexpr char kEntryPoint[] = "corvane_toolkit";
using EntryPoint = class Toolkit* (*)(int interfaceVersion);

// The kinds of control of the dialog templates, in the same order.
enum class Kind {
  Label,
  Picture,
  Frame,
  GroupBox,
  PushButton,
  DefPushButton,
  CheckBox,
  RadioButton,
  Edit,
  ComboBox,
  ListBox,
  ListView,
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // rows top to bottom, width pixels each
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// What a control is: made once with its page.
struct ControlSpec {
  int id = -1;
  Kind kind = Kind::Label;
  std::uint32_t style = 0;  // the template's window style bits
  Rect rect;                // pixels in the page's client area
  bool groupStart = false;  // WS_GROUP: starts a new group of radio buttons
};

// What a control shows: given again after every change, the module sets only
// what differs from what its widget shows.
struct ControlShown {
  std::string text;  // "&" marks the mnemonic, "&&" is one ampersand
  bool enabled = true;
  bool visible = true;
  bool focus = false;  // the page put the focus here
  int check = 0;
  std::vector<std::string> items;
  int selection = -1;
  int limit = 0;                          // edit boxes: bytes a person may type
  std::uint32_t swatch = 0xFFFFFFFF;      // a colour swatch button: 0x00RRGGBB
  std::shared_ptr<const Image> image;     // a bitmap button's or picture's bitmap
  std::vector<std::shared_ptr<const Image>> icons;  // a list view's item icons
};

struct PageSpec {
  std::string title;
  int width = 0, height = 0;  // the page's client size in pixels
  bool paints = false;        // the page paints itself under its controls
  std::vector<ControlSpec> controls;
};

struct SheetSpec {
  std::string caption;
  std::vector<PageSpec> pages;
  std::vector<ControlSpec> buttons;  // the sheet's own buttons: OK, Cancel, Apply
  std::string fontFamily;            // the face the pages' texts are shown in
  int fontPixels = 11;               // its size
  std::uintptr_t owner = 0;          // an X window the sheet belongs to, or 0
};

// The library's side of a running sheet.  page is the page's position, or -1
// for the sheet's own buttons; control is the position in the page's (or
// the sheet's) controls.
class SheetEvents {
 public:
  virtual ~SheetEvents() = default;
  // A click on a tab: false when the front page stays.
  virtual bool SelectPage(int page) = 0;
  // A push button pressed, a check box or radio button clicked (for a radio
  // button: when it becomes the chosen one).
  virtual void Clicked(int page, int control) = 0;
  virtual void TextChanged(int page, int control, const std::string& text) = 0;
  virtual void Selected(int page, int control, int index) = 0;
  // The window's close button or Escape.
  virtual void CloseRequested() = 0;
  // What a page paints under its controls, at its client size, over the
  // window's background colour (0x00RRGGBB).
  virtual bool Paint(int page, std::uint32_t background, Image& image) = 0;
  virtual bool Ended() const = 0;
};

// The toolkit's window of one running sheet.
class SheetWindow {
 public:
  virtual ~SheetWindow() = default;
  // Shows the state of the page's controls (page -1: the sheet's buttons)
  // and brings the front page to the front; repaint asks the page to paint
  // itself again.
  virtual void Show(int page, const std::vector<ControlShown>& controls, bool repaint) = 0;
  virtual void SetFrontPage(int page) = 0;
  // Runs the window modally until the sheet has ended.
  virtual void Run() = 0;
};

struct FileFilter {
  std::string description;
  std::string patterns;  // "*.exe;*.com"
};

struct FileChoice {
  bool open = true;
  std::string title;
  std::vector<FileFilter> filters;
  std::string initialFolder;
  std::string initialName;
  std::string path;  // the answer
};

struct FontChoice {
  std::string face;
  int pixels = 0;  // character height in pixels (96 per inch)
  int weight = 400;
  bool italic = false, underline = false, strikeOut = false;
  bool effects = false;          // underline, strike-out and colour are offered
  std::uint32_t color = 0;       // 0x00RRGGBB
};

// Answers of the common dialogs.
constexpr int kConfirmed = 1;
constexpr int kCancelled = 2;
constexpr int kNoWindow = -1;

class Toolkit {
 public:
  // A display is there and the toolkit works on it (asked once a process).
  virtual bool Available() = 0;
  virtual std::unique_ptr<SheetWindow> MakeSheet(const SheetSpec& spec, SheetEvents& events) = 0;
  // A message box in the Win32 box types (MB_OK ...); the answer is the id
  // of the button pressed (IDOK ...), or 0 when none could be shown.
  virtual int MessageBox(const std::string& caption, const std::string& text, unsigned type) = 0;
  virtual int ChooseColor(std::uint32_t& color) = 0;
  virtual int ChooseFont(FontChoice& font) = 0;
  virtual int ChooseFile(FileChoice& file) = 0;

 protected:
  ~Toolkit() = default;
};

}  // namespace corvane::toolkit
