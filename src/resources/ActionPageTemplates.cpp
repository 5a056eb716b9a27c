// Dialog templates of the action pages: each laid out once, with its texts
// in the four languages of the library (the template-load page in English
// only).  Placement is in dialog units of "MS Sans Serif" 8; the controls
// are listed in tab order.
#include "resources/DialogIds.h"
#include "system/Resources.h"
#include "system/dialogs/WindowStyles.h"

namespace corvane {
namespace {

// Each row gives a control's id (-1 for controls that no page addresses), its kind, its window
// styles, its text or null, then its x, y, width and height in dialog units, a picture resource id
// or 0, and a list of items or null. The three check boxes and the "+" sit on one line at y 36 to
// 37. The key list ends at x 140 + 68 = 208, which leaves 8 units of margin in the 216-unit-wide
// dialog.
const DialogItemResource kHotKey[] = {
    {-1, DialogControlKind::Label, SS_LEFT, "Select the key combination to press.", 7, 7, 202, 16, 0, nullptr},
    {IDC_CHECK_CTRL, DialogControlKind::CheckBox, WS_TABSTOP | BS_AUTOCHECKBOX, "Ctrl", 16, 36, 34, 10, 0, nullptr},
    {IDC_CHECK_ALT, DialogControlKind::CheckBox, WS_TABSTOP | BS_AUTOCHECKBOX, "Alt", 54, 36, 30, 10, 0, nullptr},
    {IDC_CHECK_SHIFT, DialogControlKind::CheckBox, WS_TABSTOP | BS_AUTOCHECKBOX, "Shift", 88, 36, 36, 10, 0, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "+", 128, 37, 8, 8, 0, nullptr},
    {IDC_COMBO_KEY, DialogControlKind::ComboBox, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, nullptr, 140, 34, 68, 120,
     0, nullptr},
};
// The arguments are the template id, the dialog's width and height (216 by 95), the items and
// their count, and one entry per language: language, caption, font face, point size, and a list of
// texts. The English entry lists no texts, so its texts are those written in the items. Each other
// list follows, in order, the items that carry a text. Here that is five: the prompt, Ctrl, Alt,
// Shift and "+".
const TranslatedDialog kHotKeyDialog(
    IDD_EDIT_KEY, 216, 95, kHotKey, std::size(kHotKey),
    {
        {LANG_ENGLISH_US, "Hot Key", "MS Sans Serif", 8, {}},
        {LANG_CHINESE_TAIWAN, "快速鍵", "MS Sans Serif", 8, {"選擇模擬按鍵組合。", "Ctrl", "Alt", "Shift", "+"}},
        {LANG_KOREAN,
         "단축키",
         "MS Sans Serif",
         8,
         {"사용하실 단축키를 선택해 주십시오.", "Ctrl", "Alt", "Shift", "+"}},
        {LANG_CHINESE_PRC, "快速键", "MS Sans Serif", 8, {"选择仿真按键组合。", "Ctrl", "Alt", "Shift", "+"}},
    });

// The service list is 80 units tall. For a drop-down list that height includes the opened list,
// not only the closed box. The address field lines up with the list at x 70 and has the same width
// of 138, so both end at x 208.
const DialogItemResource kInternet[] = {
    {-1, DialogControlKind::Label, SS_LEFT, "Select an Internet service and give the address.", 7, 7, 202, 16, 0,
     nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Type of Service:", 7, 34, 60, 8, 0, nullptr},
    {IDC_COMBO_SERVICE, DialogControlKind::ComboBox, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, nullptr, 70, 32, 138,
     80, 0, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Address:", 7, 54, 60, 8, 0, nullptr},
    {IDC_EDIT_ADDRESS, DialogControlKind::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, nullptr, 70, 52, 138, 12, 0,
     nullptr},
};
// Three texts per language, matching the three labels in item order: the prompt, the service label
// and the address label. The combo box and edit field have no text, so no entry is given for them.
const TranslatedDialog kInternetDialog(
    IDD_EDIT_INTERNET, 216, 95, kInternet, std::size(kInternet),
    {
        {LANG_ENGLISH_US, "Internet", "MS Sans Serif", 8, {}},
        {LANG_CHINESE_TAIWAN, "網際網路", "MS Sans Serif", 8, {"選擇網際網路服務並提供網址。", "服務種類:", "網址:"}},
        {LANG_KOREAN,
         "인터넷",
         "MS Sans Serif",
         8,
         {"사용하실 인터넷 서비스를 선택하고 주소를 입력해 주십시오.", "인터넷 서비스:", "주소:"}},
        {LANG_CHINESE_PRC, "网际网络", "MS Sans Serif", 8, {"选择网际网络服务并提供网址。", "服务种类:", "网址:"}},
    });

// The picture row names resource 981 in the picture field. It has no control id, so it is not
// addressed by code. The edit field is multi-line: ES_WANTRETURN makes Enter insert a line break
// rather than press the dialog's default button. It takes the full 60-unit height below the
// prompt.
const DialogItemResource kText[] = {
    {-1, DialogControlKind::Picture, SS_BITMAP, nullptr, 7, 7, 11, 10, 981, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "This Pen Command will type the following text for you.", 25, 8, 183, 16, 0,
     nullptr},
    {IDC_EDIT_TEXT, DialogControlKind::Edit,
     WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN, nullptr, 25,
     28, 183, 60, 0, nullptr},
};
// This dialog is 215 units wide, one less than the Hot Key and Internet pages. Only the prompt
// carries a text, so each translation lists exactly one string.
const TranslatedDialog kTextDialog(
    IDD_EDIT_TEXT, 215, 95, kText, std::size(kText),
    {
        {LANG_ENGLISH_US, "Text", "MS Sans Serif", 8, {}},
        {LANG_CHINESE_TAIWAN, "文字", "MS Sans Serif", 8, {"此筆控指令將為您輸入以下編輯區內的文字。"}},
        {LANG_KOREAN, "텍스트", "MS Sans Serif", 8, {"이 명령으로 다음의 문장을 입력할 수 있습니다."}},
        {LANG_CHINESE_PRC, "文字", "MS Sans Serif", 8, {"此笔控指令将为您输入以下编辑区内的文字。"}},
    });

// The prompt label is 48 units tall so the long example text can wrap over several lines.
// ES_UPPERCASE turns typed letters into capitals, so the edit field always holds letters in the
// same form as the example "FS".
const DialogItemResource kMenu[] = {
    {-1, DialogControlKind::Picture, SS_BITMAP, nullptr, 7, 7, 11, 10, 985, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT,
     "Access a menu function by specifying the underlined characters in the drop down menu. For instance, enter FS "
     "below for &File/Save menu item.",
     25, 8, 183, 48, 0, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Menu:", 25, 66, 40, 8, 0, nullptr},
    {IDC_EDIT_MENU, DialogControlKind::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_UPPERCASE, nullptr, 68, 64,
     140, 12, 0, nullptr},
};
// Two texts per language, in item order: the long prompt, then the "Menu:" label.
const TranslatedDialog kMenuDialog(
    IDD_EDIT_MENU, 215, 95, kMenu, std::size(kMenu),
    {
        {LANG_ENGLISH_US, "Menu", "MS Sans Serif", 8, {}},
        {LANG_CHINESE_TAIWAN,
         "功能表",
         "MS Sans Serif",
         8,
         {"將下畫線字元輸入下方空格即可使用功能表功能。舉例來說，輸入FS即可執行檔案／儲存檔案功能表選項。", "功能表:"}},
        {LANG_KOREAN,
         "메뉴",
         "MS Sans Serif",
         8,
         {"풀다운 메뉴의 밑줄이 있는 명령어 중 사용하고자 하는 단축키를 입력해 주십시오. 예를 들면, 메뉴 중 "
          "파일(F)/저장(S)을 사용하려면 밑의 칸에 FS를 입력해 주십시오.",
          "메뉴:"}},
        {LANG_CHINESE_PRC,
         "菜单",
         "MS Sans Serif",
         8,
         {"将下画线字符输入下方空格即可使用菜单功能。举例来说，输入FS即可执行档案/ 储存档案菜单选项。", "菜单:"}},
    });

// The parameter list starts with WS_DISABLED, so it cannot be used when the page opens. It stays
// greyed until code enables it. Both lists begin at x 73 and end at x 208.
const DialogItemResource kSystem[] = {
    {-1, DialogControlKind::Picture, SS_BITMAP, nullptr, 7, 7, 11, 10, 987, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Please choose a system function.", 25, 8, 183, 16, 0, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Function:", 25, 36, 45, 8, 0, nullptr},
    {IDC_COMBO_FUNCTION, DialogControlKind::ComboBox, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, nullptr, 73, 34, 135,
     120, 0, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Parameters:", 25, 56, 45, 8, 0, nullptr},
    {IDC_COMBO_PARAM, DialogControlKind::ComboBox, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | WS_DISABLED, nullptr,
     73, 54, 135, 100, 0, nullptr},
};
// Three texts per language: the prompt, the function label and the parameter label. The Chinese
// (PRC) prompt begins with a space that the other languages do not have.
const TranslatedDialog kSystemDialog(
    IDD_EDIT_SYSTEM, 215, 95, kSystem, std::size(kSystem),
    {
        {LANG_ENGLISH_US, "System", "MS Sans Serif", 8, {}},
        {LANG_CHINESE_TAIWAN, "系統", "MS Sans Serif", 8, {"請選擇以下系統指令之一。", "功能:", "參數:"}},
        {LANG_KOREAN, "시스템", "MS Sans Serif", 8, {"시스템 명령어를 선택해 주십시오.", "명령어:", "옵션:"}},
        {LANG_CHINESE_PRC, "系统", "MS Sans Serif", 8, {" 请选择以下系统指令之一。", "功能:", "参数:"}},
    });

// The program field is 98 wide and stops at x 188, so the 16-unit browse button fits at x 192 to
// 208. The other fields are 118 wide and also end at x 208. The browse button shows bitmap
// IDB_BROWSE. Its id, IDC_BROWSE, equals the template page's browse button id, which is allowed
// because control ids only need to be unique within one dialog.
const DialogItemResource kRun[] = {
    {-1, DialogControlKind::Picture, SS_BITMAP, nullptr, 7, 7, 11, 10, 983, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Use this command to open any program or document. ", 25, 8, 183, 16, 0,
     nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Run:", 25, 28, 62, 8, 0, nullptr},
    {IDC_EDIT_PROGRAM, DialogControlKind::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, nullptr, 90, 26, 98, 12, 0,
     nullptr},
    {IDC_BROWSE, DialogControlKind::PushButton, WS_TABSTOP | BS_BITMAP, nullptr, 192, 25, 16, 14, IDB_BROWSE, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Start in:", 25, 44, 62, 8, 0, nullptr},
    {IDC_EDIT_START_IN, DialogControlKind::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, nullptr, 90, 42, 118, 12, 0,
     nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Window:", 25, 60, 62, 8, 0, nullptr},
    {IDC_COMBO_WINDOW, DialogControlKind::ComboBox, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, nullptr, 90, 58, 118,
     60, 0, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Parameters:", 25, 76, 62, 8, 0, nullptr},
    {IDC_EDIT_PARAMS, DialogControlKind::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, nullptr, 90, 74, 118, 12, 0,
     nullptr},
};
// Five texts per language: the prompt and the four field labels (Run, Start in, Window,
// Parameters). The Window combo box has no text of its own, so the strings stay aligned with the
// labels.
const TranslatedDialog kRunDialog(
    IDD_EDIT_RUN, 215, 95, kRun, std::size(kRun),
    {
        {LANG_ENGLISH_US, "Run", "MS Sans Serif", 8, {}},
        {LANG_CHINESE_TAIWAN,
         "執行",
         "MS Sans Serif",
         8,
         {"使用這個命令來開啟任何程式或文件。", "執行:", "程式啟動時位置:", "視窗:", "參數:"}},
        {LANG_KOREAN,
         "실행",
         "MS Sans Serif",
         8,
         {"이 명령으로 프로그램을 실행시키거나 문서를 엽니다. ", "대상:", "시작 위치:", "실행:", "옵션:"}},
        {LANG_CHINESE_PRC,
         "执行",
         "MS Sans Serif",
         8,
         {"使用这个命令来开启任何程序或文件. ", "执行:", "程序激活时位置:", "窗口:", "参数:"}},
    });

// The sound-file field and its browse button share the layout of the Run page's program field: the
// field ends at x 188 and the button sits at x 192 to 208. The repeat count field is 40 units
// wide, and the "times" label follows it at x 128.
const DialogItemResource kSound[] = {
    {-1, DialogControlKind::Picture, SS_BITMAP, nullptr, 7, 7, 11, 10, 982, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Play a sound file and specify how.", 25, 8, 183, 16, 0, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Sound File:", 25, 32, 55, 8, 0, nullptr},
    {IDC_EDIT_SOUND_FILE, DialogControlKind::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, nullptr, 83, 30, 105, 12, 0,
     nullptr},
    {IDC_BROWSE_SOUND, DialogControlKind::PushButton, WS_TABSTOP | BS_BITMAP, nullptr, 192, 29, 16, 14, IDB_BROWSE,
     nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Play mode:", 25, 52, 55, 8, 0, nullptr},
    {IDC_COMBO_MODE, DialogControlKind::ComboBox, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, nullptr, 83, 50, 125, 60,
     0, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Repeat:", 25, 72, 55, 8, 0, nullptr},
    {IDC_EDIT_REPEAT, DialogControlKind::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, nullptr, 83, 70, 40, 12, 0,
     nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "times", 128, 72, 40, 8, 0, nullptr},
};
// Five texts per language: the prompt, the three field labels and the trailing "times" word.
const TranslatedDialog kSoundDialog(IDD_EDIT_SOUND, 215, 95, kSound, std::size(kSound),
                                    {
                                        {LANG_ENGLISH_US, "Sound", "MS Sans Serif", 8, {}},
                                        {LANG_CHINESE_TAIWAN,
                                         "聲音",
                                         "MS Sans Serif",
                                         8,
                                         {"播放聲音檔案並指定撥放特性。", "聲音檔案:", "播放方式:", "重複:", "次"}},
                                        {LANG_KOREAN,
                                         "사운드",
                                         "MS Sans Serif",
                                         8,
                                         {"사용하실 사운드 파일과 방법을 선택하십시오.",
                                          "사운드 파일:", "플레이 모드:", "반복:", "회"}},
                                        {LANG_CHINESE_PRC,
                                         "声音",
                                         "MS Sans Serif",
                                         8,
                                         {"播放声音档案并指定拨放特性。", "声音档案:", "播放方式:", "重复:", "次"}},
                                    });

// The browse button shows the folder bitmap, IDB_BROWSE_FOLDER, rather than the IDB_BROWSE picture
// used by the Run and Sound pages. The dialog is 60 units tall, since it only holds a prompt, one
// labelled field and the button.
const DialogItemResource kLoadTemplate[] = {
    {-1, DialogControlKind::Label, SS_LEFT, "Load a template as default ", 7, 7, 201, 8, 0, nullptr},
    {-1, DialogControlKind::Label, SS_LEFT, "Template Name :", 7, 28, 72, 8, 0, nullptr},
    {IDC_EDIT_TEMPLATE, DialogControlKind::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, nullptr, 82, 26, 106, 12, 0,
     nullptr},
    {IDC_BROWSE_TEMPLATE, DialogControlKind::PushButton, WS_TABSTOP | BS_BITMAP, nullptr, 192, 25, 16, 14,
     IDB_BROWSE_FOLDER, nullptr},
};
// English is the only language entry, so every language gets this caption and the item texts as
// written.
const TranslatedDialog kLoadTemplateDialog(IDD_EDIT_LOAD, 215, 60, kLoadTemplate, std::size(kLoadTemplate),
                                           {
                                               {LANG_ENGLISH_US, "Load Template", "MS Sans Serif", 8, {}},
                                           });

}  // namespace
}  // namespace corvane
