// Dialog templates of the cell and surface pages: the cell's label (144) and
// icon (136), the surface's layout (143) and background bitmap (140).  The
// label and layout pages exist once, with English texts, and serve every
// language; the icon and background pages have English and Chinese (Taiwan)
// texts, each page laid out once.  Placement is in dialog units of the
// template's font.
#include <iterator>

#include "resources/DialogIds.h"
#include "system/Resources.h"
#include "system/dialogs/ListView.h"
#include "system/dialogs/WindowStyles.h"

namespace corvane {
namespace {

// The bitmap-button style shared by every colour swatch. The swatch rows give no picture id and no
// text.
constexpr DWORD kSwatch = WS_TABSTOP | BS_BITMAP;
// A bordered, single-selection icon view with no column header. It arranges its icons
// automatically from the left and keeps the selection visible when it loses focus.
constexpr DWORD kIconList = WS_BORDER | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_AUTOARRANGE |
                            LVS_ALIGNLEFT | LVS_NOCOLUMNHEADER;
// The face used by every Chinese (Taiwan) entry in this file, always at 10 points. The English
// entries use "MS Sans Serif" at 8 points.
constexpr const char* kCellFont = "細明體";

// Only the first radio button has WS_GROUP and WS_TABSTOP. Together with the Icon button it forms
// one group: tabbing reaches the group once and the arrow keys move between the two. The font
// button has no text in the template.
const DialogItemResource kCellProperty[] = {
    {-1, DialogControlKind::GroupBox, 0, "Layout", 7, 7, 192, 42, 0, nullptr},
    {IDC_CELL_NODE, DialogControlKind::RadioButton, WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, "Node", 17, 25, 40, 10,
     0, nullptr},
    {IDC_CELL_NODE_COLOR, DialogControlKind::PushButton, kSwatch, nullptr, 60, 23, 24, 14, 0, nullptr},
    {IDC_CELL_ICON, DialogControlKind::RadioButton, BS_AUTORADIOBUTTON, "Icon", 110, 25, 40, 10, 0, nullptr},
    {-1, DialogControlKind::GroupBox, 0, "Text ", 7, 56, 192, 48, 0, nullptr},
    {IDC_CELL_TEXT_COLOR, DialogControlKind::PushButton, kSwatch, nullptr, 17, 74, 24, 14, 0, nullptr},
    {IDC_CELL_FONT, DialogControlKind::PushButton, WS_TABSTOP | BS_PUSHBUTTON, nullptr, 50, 74, 140, 14, 0, nullptr},
};
// The single entry is tagged Chinese (Taiwan) but has an English caption and no text list. The
// items' English texts are shown in the Taiwan font at 10 points.
const TranslatedDialog kCellPropertyDialog(IDD_CELL_PROPERTY, 206, 115, kCellProperty, std::size(kCellProperty),
                                           {
                                               {LANG_CHINESE_TAIWAN, "Property", kCellFont, 10, {}},
                                           });

// The icon list fills x 7 to 198. The path field and its 14-unit-wide folder button sit below it
// at y 136.
const DialogItemResource kSelectIcon[] = {
    {-1, DialogControlKind::Label, SS_LEFT, "Select an icon", 7, 7, 191, 8, 0, nullptr},
    {IDC_ICON_LIST, DialogControlKind::ListView, kIconList, nullptr, 7, 18, 191, 103, 0, nullptr},
    {IDC_ICON_FILE, DialogControlKind::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, nullptr, 14, 136, 144, 14, 0,
     nullptr},
    {IDC_ICON_BROWSE, DialogControlKind::PushButton, WS_TABSTOP | BS_BITMAP, nullptr, 168, 136, 14, 14,
     IDB_BROWSE_FOLDER, nullptr},
};
// The Chinese (Taiwan) list has one string, which replaces the only item text, "Select an icon".
const TranslatedDialog kSelectIconDialog(IDD_CELL_SELECT_ICON, 205, 162, kSelectIcon, std::size(kSelectIcon),
                                         {
                                             {LANG_ENGLISH_US, "Icon", "MS Sans Serif", 8, {}},
                                             {LANG_CHINESE_TAIWAN, "選擇圖示", kCellFont, 10, {"選擇圖示 :"}},
                                         });

// The preview frame takes the upper 145 units. The group box below runs from y 156 to 208 in the
// 215-unit-tall dialog. Its controls form two rows of pairs, each pair a colour swatch followed by
// a check box or the font button.
const DialogItemResource kLayout[] = {
    {IDC_PREVIEW, DialogControlKind::Frame, SS_BLACKFRAME, nullptr, 15, 6, 191, 145, 0, nullptr},
    {-1, DialogControlKind::GroupBox, 0, "Frame Layout", 7, 156, 207, 52, 0, nullptr},
    {IDC_LAYOUT_FRAME_COLOR, DialogControlKind::PushButton, kSwatch, nullptr, 15, 168, 18, 12, 0, nullptr},
    {IDC_LAYOUT_FRAME_BORDER, DialogControlKind::CheckBox, WS_TABSTOP | BS_AUTOCHECKBOX, "Frame Border", 37, 169, 70,
     10, 0, nullptr},
    {IDC_LAYOUT_INNER_COLOR, DialogControlKind::PushButton, kSwatch, nullptr, 112, 168, 18, 12, 0, nullptr},
    {IDC_LAYOUT_INNER_BORDER, DialogControlKind::CheckBox, WS_TABSTOP | BS_AUTOCHECKBOX, "Inner Frame Border", 134, 169,
     76, 10, 0, nullptr},
    {IDC_LAYOUT_TEXT_COLOR, DialogControlKind::PushButton, kSwatch, nullptr, 15, 188, 18, 12, 0, nullptr},
    {IDC_LAYOUT_FONT, DialogControlKind::PushButton, WS_TABSTOP | BS_PUSHBUTTON, "Select Font", 37, 187, 70, 14, 0,
     nullptr},
    {IDC_LAYOUT_BACK_COLOR, DialogControlKind::PushButton, kSwatch, nullptr, 112, 188, 18, 12, 0, nullptr},
    {IDC_LAYOUT_APPLY_ALL, DialogControlKind::CheckBox, WS_TABSTOP | BS_AUTOCHECKBOX, "Apply to all", 134, 189, 76, 10,
     0, nullptr},
};
// As with the cell page, the single Chinese (Taiwan) entry keeps the English item texts and shows
// them in the Taiwan font.
const TranslatedDialog kLayoutDialog(IDD_SURFACE_LAYOUT, 221, 215, kLayout, std::size(kLayout),
                                     {
                                         {LANG_CHINESE_TAIWAN, "Layout", kCellFont, 10, {}},
                                     });

// The Clear button uses id 3 with the default-button style, so pressing Enter acts on it. The mode
// list's item field holds its three entries separated by line breaks.
const DialogItemResource kSelectBmp[] = {
    {IDC_PREVIEW, DialogControlKind::Frame, SS_BLACKFRAME, nullptr, 15, 6, 191, 145, 0, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Background Bitmap :", 15, 158, 120, 8, 0, nullptr},
    {IDC_BITMAP_PATH, DialogControlKind::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, nullptr, 15, 169, 169, 14, 0,
     nullptr},
    {IDC_BITMAP_BROWSE, DialogControlKind::PushButton, WS_TABSTOP | BS_BITMAP, nullptr, 190, 169, 16, 14,
     IDB_BROWSE_FOLDER, nullptr},
    {IDC_BITMAP_CLEAR, DialogControlKind::DefPushButton, WS_TABSTOP | BS_DEFPUSHBUTTON, "Clear", 15, 190, 50, 14, 0,
     nullptr},
    {IDC_BITMAP_MODE, DialogControlKind::ComboBox, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, nullptr, 120, 190, 86,
     60, 0, "Centered\nTiled\nStretched"},
};
// The Chinese (Taiwan) list replaces, in order, the label text, the Clear caption and the mode
// list's items. The three items are separated by line breaks and appear in the same order as the
// English ones.
const TranslatedDialog kSelectBmpDialog(
    IDD_SURFACE_BITMAP, 221, 213, kSelectBmp, std::size(kSelectBmp),
    {
        {LANG_ENGLISH_US, "Background Bitmap", "MS Sans Serif", 8, {}},
        {LANG_CHINESE_TAIWAN, "背景", kCellFont, 10, {"背景圖案", "清除", "置於中央\n並列顯示\n展開"}},
    });

}  // namespace
}  // namespace corvane
