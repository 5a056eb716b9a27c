// The ids of the library's dialog templates, their controls and the pictures
// they show: one place for the templates (src/resources) and the pages that
// address the controls (src/dialogs).
#pragma once

#include "system/Win32.h"

namespace corvane {

// The Hot Key page.
constexpr UINT IDD_EDIT_KEY = 127;
constexpr int IDC_CHECK_ALT = 1079;
constexpr int IDC_CHECK_SHIFT = 1080;
constexpr int IDC_CHECK_CTRL = 1081;
constexpr int IDC_COMBO_KEY = 1082;

// The Internet page.
constexpr UINT IDD_EDIT_INTERNET = 128;
constexpr int IDC_COMBO_SERVICE = 1085;
constexpr int IDC_EDIT_ADDRESS = 1086;

// The Text page.
constexpr UINT IDD_EDIT_TEXT = 145;
constexpr int IDC_EDIT_TEXT = 1090;

// The Menu page.
constexpr UINT IDD_EDIT_MENU = 146;
constexpr int IDC_EDIT_MENU = 1093;

// The System page.
constexpr UINT IDD_EDIT_SYSTEM = 147;
constexpr int IDC_COMBO_FUNCTION = 1091;
constexpr int IDC_COMBO_PARAM = 1092;

// The Run page.
constexpr UINT IDD_EDIT_RUN = 148;
constexpr int IDC_EDIT_PROGRAM = 1096;
constexpr int IDC_BROWSE = 1097;
constexpr int IDC_EDIT_START_IN = 1098;
constexpr int IDC_COMBO_WINDOW = 1099;
constexpr int IDC_EDIT_PARAMS = 1100;
constexpr UINT IDB_BROWSE = 988;

// The Sound page.
constexpr UINT IDD_EDIT_SOUND = 149;
constexpr int IDC_EDIT_SOUND_FILE = 1101;
constexpr int IDC_BROWSE_SOUND = 1102;
constexpr int IDC_COMBO_MODE = 1103;
constexpr int IDC_EDIT_REPEAT = 1104;

// The Load Template page.
constexpr UINT IDD_EDIT_LOAD = 141;
constexpr int IDC_EDIT_TEMPLATE = 1078;
constexpr int IDC_BROWSE_TEMPLATE = 1097;
constexpr UINT IDB_BROWSE_FOLDER = 126;

// A cell's Property page.
constexpr UINT IDD_CELL_PROPERTY = 144;
constexpr int IDC_CELL_NODE = 1040;
constexpr int IDC_CELL_ICON = 1041;
constexpr int IDC_CELL_TEXT_COLOR = 1044;
constexpr int IDC_CELL_NODE_COLOR = 1045;
constexpr int IDC_CELL_FONT = 1034;

// A cell's Icon page.
constexpr UINT IDD_CELL_SELECT_ICON = 136;
constexpr int IDC_ICON_LIST = 1018;
constexpr int IDC_ICON_FILE = 1045;
constexpr int IDC_ICON_BROWSE = 1046;

// The surface's Layout page.
constexpr UINT IDD_SURFACE_LAYOUT = 143;
constexpr int IDC_PREVIEW = 1027;
constexpr int IDC_LAYOUT_FRAME_BORDER = 1029;
constexpr int IDC_LAYOUT_INNER_BORDER = 1030;
constexpr int IDC_LAYOUT_APPLY_ALL = 1033;
constexpr int IDC_LAYOUT_FONT = 1034;
constexpr int IDC_LAYOUT_TEXT_COLOR = 1043;
constexpr int IDC_LAYOUT_BACK_COLOR = 1044;
constexpr int IDC_LAYOUT_FRAME_COLOR = 1045;
constexpr int IDC_LAYOUT_INNER_COLOR = 1046;

// The surface's Background Bitmap page.
constexpr UINT IDD_SURFACE_BITMAP = 140;
constexpr int IDC_BITMAP_CLEAR = 3;
constexpr int IDC_BITMAP_MODE = 1023;
constexpr int IDC_BITMAP_PATH = 1024;
constexpr int IDC_BITMAP_BROWSE = 1026;

}  // namespace corvane
