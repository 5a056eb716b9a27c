/*
 * Looks up the interface's texts in four languages. Each entry of kEntries pairs a Text id with
 * its four translations; Table builds, on first use, an array indexed by id that points at the
 * entries, and T picks from it the column of the language in g_language. That language starts from
 * the environment through InterfaceLanguage and can be changed by SetLanguage. Format fills the
 * numbered placeholders of a text with arguments, so a translation can place them in whatever
 * order its grammar needs.
 */
#include "Strings.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace corvane::gui {

namespace {

// One row of the table; rows may appear in any order, since Table places them by id rather than by
// position.
struct Entry {
  // The Text this row translates, which is also its slot in Table.
  Text id;
  // T indexes this array by the integer value of the current Language, so the columns must follow
  // that enum's order, and every row needs all four texts, as a missing one would be a null
  // pointer handed back by T.
  const char* texts[4];  // English, Chinese (Taiwan), Korean, Chinese (PRC)
};

// clang-format off
const Entry kEntries[] = {
  {Text::kAppName, {"Corvane", "Corvane", "Corvane", "Corvane"}},
  {Text::kMenuFile, {"_File", "檔案(_F)", "파일(_F)", "文件(_F)"}},
  {Text::kOpenFolder, {"_Open Template Folder…", "開啟範本資料夾(_O)…", "템플릿 폴더 열기(_O)…", "打开模板文件夹(_O)…"}},
  {Text::kOpenSurface, {"Open _Surface…", "開啟面板(_S)…", "서피스 열기(_S)…", "打开面板(_S)…"}},
  {Text::kOpenTablet, {"Open the _Tablet's Surface", "開啟數位板的面板(_T)", "태블릿 서피스 열기(_T)", "打开数位板的面板(_T)"}},
  {Text::kSave, {"_Save", "儲存(_S)", "저장(_S)", "保存(_S)"}},
  {Text::kSaveAs, {"Save Templates _As…", "範本另存新檔(_A)…", "템플릿 다른 이름으로 저장(_A)…", "模板另存为(_A)…"}},
  {Text::kRevert, {"_Revert", "還原(_R)", "되돌리기(_R)", "还原(_R)"}},
  {Text::kQuit, {"_Quit", "結束(_Q)", "끝내기(_Q)", "退出(_Q)"}},
  {Text::kMenuTemplate, {"_Template", "範本(_T)", "템플릿(_T)", "模板(_T)"}},
  {Text::kNewTemplate, {"_New Template for a Program…", "為程式新增範本(_N)…", "프로그램용 새 템플릿(_N)…", "为程序新建模板(_N)…"}},
  {Text::kTemplateProperties, {"Template _Properties…", "範本內容(_P)…", "템플릿 속성(_P)…", "模板属性(_P)…"}},
  {Text::kDeleteTemplate, {"_Delete Template", "刪除範本(_D)", "템플릿 삭제(_D)", "删除模板(_D)"}},
  {Text::kMenuMacro, {"_Macro", "巨集(_M)", "매크로(_M)", "宏(_M)"}},
  {Text::kNewMacro, {"_New Macro…", "新增巨集(_N)…", "새 매크로(_N)…", "新建宏(_N)…"}},
  {Text::kMacroKey, {"Macro _Properties…", "巨集內容(_P)…", "매크로 속성(_P)…", "宏属性(_P)…"}},
  {Text::kRename, {"_Rename", "重新命名(_R)", "이름 바꾸기(_R)", "重命名(_R)"}},
  {Text::kDelete, {"_Delete", "刪除(_D)", "삭제(_D)", "删除(_D)"}},
  {Text::kMoveUp, {"Move _Up", "上移(_U)", "위로 이동(_U)", "上移(_U)"}},
  {Text::kMoveDown, {"Move Do_wn", "下移(_W)", "아래로 이동(_W)", "下移(_W)"}},
  {Text::kPlay, {"_Play", "播放(_P)", "실행(_P)", "播放(_P)"}},
  {Text::kDryRun, {"D_ry Run", "模擬執行(_R)", "모의 실행(_R)", "模拟运行(_R)"}},
  {Text::kMenuAction, {"_Action", "動作(_A)", "동작(_A)", "动作(_A)"}},
  {Text::kAddAction, {"_Add Action…", "新增動作(_A)…", "동작 추가(_A)…", "添加动作(_A)…"}},
  {Text::kEditAction, {"_Edit Action…", "編輯動作(_E)…", "동작 편집(_E)…", "编辑动作(_E)…"}},
  {Text::kMenuSurface, {"_Surface", "面板(_S)", "서피스(_S)", "面板(_S)"}},
  {Text::kSurfaceProperties, {"Surface _Properties…", "面板內容(_P)…", "서피스 속성(_P)…", "面板属性(_P)…"}},
  {Text::kKeyProperties, {"_Key Properties…", "按鍵內容(_K)…", "키 속성(_K)…", "按键属性(_K)…"}},
  {Text::kPlayKey, {"_Play the Key's Macro", "播放按鍵的巨集(_P)", "키의 매크로 실행(_P)", "播放按键的宏(_P)"}},
  {Text::kDryRunKey, {"D_ry Run of the Key's Macro", "模擬執行按鍵的巨集(_R)", "키의 매크로 모의 실행(_R)", "模拟运行按键的宏(_R)"}},
  {Text::kMenuHelp, {"_Help", "說明(_H)", "도움말(_H)", "帮助(_H)"}},
  {Text::kAbout, {"_About", "關於(_A)", "정보(_A)", "关于(_A)"}},
  {Text::kTabTemplates, {"Templates", "範本", "템플릿", "模板"}},
  {Text::kTabSurface, {"Surface", "面板", "서피스", "面板"}},
  {Text::kColumnTemplate, {"Template", "範本", "템플릿", "模板"}},
  {Text::kColumnProgram, {"Program", "程式", "프로그램", "程序"}},
  {Text::kColumnFile, {"File", "檔案", "파일", "文件"}},
  {Text::kButtonNew, {"New…", "新增…", "새로 만들기…", "新建…"}},
  {Text::kButtonAdd, {"Add…", "新增…", "추가…", "添加…"}},
  {Text::kButtonEdit, {"Edit…", "編輯…", "편집…", "编辑…"}},
  {Text::kButtonDelete, {"Delete", "刪除", "삭제", "删除"}},
  {Text::kButtonUp, {"Up", "上移", "위로", "上移"}},
  {Text::kButtonDown, {"Down", "下移", "아래로", "下移"}},
  {Text::kButtonPlay, {"Play", "播放", "실행", "播放"}},
  {Text::kButtonDryRun, {"Dry Run", "模擬執行", "모의 실행", "模拟运行"}},
  {Text::kButtonProperties, {"Properties…", "內容…", "속성…", "属性…"}},
  {Text::kTemplates, {"Templates", "範本", "템플릿", "模板"}},
  {Text::kMacrosOf, {"Macros of %1", "%1 的巨集", "%1의 매크로", "%1 的宏"}},
  {Text::kActionsOf, {"Actions of %1", "%1 的動作", "%1의 동작", "%1 的动作"}},
  {Text::kKeys, {"Keys", "按鍵", "키", "按键"}},
  {Text::kActionsOfKey, {"Actions of the key %1", "按鍵 %1 的動作", "키 %1의 동작", "按键 %1 的动作"}},
  {Text::kFieldName, {"_Name:", "名稱(_N):", "이름(_N):", "名称(_N):"}},
  {Text::kFieldProgram, {"_Program (ExeName):", "程式(_P) (ExeName):", "프로그램(_P) (ExeName):", "程序(_P) (ExeName):"}},
  {Text::kFieldModule, {"_Module (ModuleName):", "模組(_M) (ModuleName):", "모듈(_M) (ModuleName):", "模块(_M) (ModuleName):"}},
  {Text::kFieldClass, {"Window _class (ClassName):", "視窗類別(_C) (ClassName):", "창 클래스(_C) (ClassName):", "窗口类(_C) (ClassName):"}},
  {Text::kTemplateHint,
   {"The template plays for the program whose executable, start name, window class or application id is "
    "named here (xprop WM_CLASS, then a click on a window, shows its class). Leave a field empty for none.",
    "範本用於執行檔、啟動名稱、視窗類別或應用程式 ID 與此處相符的程式（執行 xprop WM_CLASS 後按一下視窗即可看到其類別）。不需要的欄位請留空。",
    "실행 파일, 시작 이름, 창 클래스 또는 응용 프로그램 ID가 여기에 적힌 프로그램에서 템플릿이 실행됩니다 (xprop WM_CLASS 실행 후 창을 누르면 클래스가 보입니다). "
    "필요 없는 칸은 비워 두십시오.",
    "模板用于可执行文件、启动名称、窗口类或应用程序 ID 与此处相符的程序（运行 xprop WM_CLASS 后单击窗口即可看到其类）。不需要的字段请留空。"}},
  {Text::kFieldKey, {"_Key number:", "按鍵編號(_K):", "키 번호(_K):", "按键编号(_K):"}},
  {Text::kMacroHint,
   {"The tablet key that plays the macro. After OK, choose the macro's first action.",
    "播放此巨集的數位板按鍵。按「確定」後，選擇巨集的第一個動作。",
    "매크로를 실행하는 태블릿 키입니다. 확인을 누른 뒤 매크로의 첫 동작을 고르십시오.",
    "播放此宏的数位板按键。按“确定”后，选择宏的第一个动作。"}},
  {Text::kNewTemplateTitle, {"New Template", "新增範本", "새 템플릿", "新建模板"}},
  {Text::kTemplatePropertiesTitle, {"Template Properties", "範本內容", "템플릿 속성", "模板属性"}},
  {Text::kNewMacroTitle, {"New Macro", "新增巨集", "새 매크로", "新建宏"}},
  {Text::kMacroKeyTitle, {"Macro Properties", "巨集內容", "매크로 속성", "宏属性"}},
  {Text::kCancel, {"_Cancel", "取消(_C)", "취소(_C)", "取消(_C)"}},
  {Text::kOk, {"_OK", "確定(_O)", "확인(_O)", "确定(_O)"}},
  {Text::kClose, {"_Close", "關閉(_C)", "닫기(_C)", "关闭(_C)"}},
  {Text::kSaveButton, {"_Save", "儲存(_S)", "저장(_S)", "保存(_S)"}},
  {Text::kCloseWithoutSaving, {"Close _without Saving", "關閉但不儲存(_W)", "저장하지 않고 닫기(_W)", "关闭但不保存(_W)"}},
  {Text::kDiscard, {"_Discard Changes", "捨棄變更(_D)", "변경 사항 버리기(_D)", "放弃更改(_D)"}},
  {Text::kReload, {"_Reload", "重新載入(_R)", "다시 읽기(_R)", "重新加载(_R)"}},
  {Text::kSaveAnyway, {"Save _Anyway", "仍要儲存(_A)", "그래도 저장(_A)", "仍然保存(_A)"}},
  {Text::kDeleteButton, {"_Delete", "刪除(_D)", "삭제(_D)", "删除(_D)"}},
  {Text::kSaveBeforeClosing, {"Save the changes before closing?", "關閉前要儲存變更嗎？", "닫기 전에 변경 사항을 저장하시겠습니까?", "关闭前保存更改吗？"}},
  {Text::kSaveBeforeOpening, {"Save the changes before opening another?", "開啟其他檔案前要儲存變更嗎？", "다른 것을 열기 전에 변경 사항을 저장하시겠습니까?", "打开其他文件前保存更改吗？"}},
  {Text::kUnsavedFiles, {"Changed and not saved: %1.", "已變更但尚未儲存：%1。", "변경되었지만 저장되지 않음: %1.", "已更改但尚未保存：%1。"}},
  {Text::kDeleteTemplateQuestion, {"Delete the template “%1”?", "要刪除範本「%1」嗎？", "템플릿 “%1”을(를) 삭제하시겠습니까?", "要删除模板“%1”吗？"}},
  {Text::kDeleteTemplateDetail,
   {"Its file, %1, goes to the trash when you save.", "儲存時，其檔案 %1 會移到垃圾桶。", "저장할 때 파일 %1이(가) 휴지통으로 옮겨집니다.", "保存时，其文件 %1 会移到回收站。"}},
  {Text::kBaseCannotGo,
   {"The base template (base.tmp) plays for every program and cannot be deleted.", "基本範本 (base.tmp) 用於所有程式，無法刪除。",
    "기본 템플릿(base.tmp)은 모든 프로그램에서 쓰이므로 삭제할 수 없습니다.", "基本模板 (base.tmp) 用于所有程序，无法删除。"}},
  {Text::kChangedOnDisk, {"“%1” was changed by another program since it was opened here.", "「%1」在此開啟後已被其他程式變更。",
    "“%1”이(가) 여기서 열린 뒤 다른 프로그램이 바꾸었습니다.", "“%1”在此打开后已被其他程序更改。"}},
  {Text::kRemovedFromDisk, {"“%1” was removed by another program since it was opened here.", "「%1」在此開啟後已被其他程式移除。",
    "“%1”이(가) 여기서 열린 뒤 다른 프로그램이 지웠습니다.", "“%1”在此打开后已被其他程序删除。"}},
  {Text::kChangedOnDiskDetail,
   {"Save Anyway writes this window's version over it; Reload takes the file as it is now and drops the changes made here.",
    "「仍要儲存」會以此視窗的版本覆寫；「重新載入」會採用檔案目前的內容並捨棄此處的變更。",
    "‘그래도 저장’은 이 창의 내용으로 덮어쓰고, ‘다시 읽기’는 지금의 파일을 읽고 여기서 한 변경을 버립니다.",
    "“仍然保存”会用此窗口的版本覆盖；“重新加载”会采用文件当前的内容并放弃此处的更改。"}},
  {Text::kCannotSave, {"Could not save “%1”", "無法儲存「%1」", "“%1”을(를) 저장할 수 없습니다", "无法保存“%1”"}},
  {Text::kReadOnly, {"%1 is read-only or not yours to write.", "%1 為唯讀，或您沒有寫入權限。", "%1은(는) 읽기 전용이거나 쓸 권한이 없습니다.", "%1 为只读，或您没有写入权限。"}},
  {Text::kNotSavedAsShown,
   {"The file does not hold what was saved: the disk may be full or the file may not be writable.",
    "檔案內容與儲存的不符：磁碟可能已滿，或檔案無法寫入。", "파일에 저장한 내용이 없습니다. 디스크가 가득 찼거나 파일에 쓸 수 없는 것 같습니다.",
    "文件内容与保存的不符：磁盘可能已满，或文件无法写入。"}},
  {Text::kSaved, {"Saved %1.", "已儲存 %1。", "%1을(를) 저장했습니다.", "已保存 %1。"}},
  {Text::kNothingToSave, {"Nothing to save.", "沒有要儲存的內容。", "저장할 것이 없습니다.", "没有要保存的内容。"}},
  {Text::kSampleNotice,
   {"These are the bundled sample templates. Save puts a copy in your own template folder, %1.",
    "這些是隨附的範例範本。儲存時會把副本放到您自己的範本資料夾 %1。", "함께 제공된 예제 템플릿입니다. 저장하면 사용자 템플릿 폴더 %1에 사본을 둡니다.",
    "这些是随附的示例模板。保存时会把副本放到您自己的模板文件夹 %1。"}},
  {Text::kSaveAsTitle, {"Save the Templates in a Folder", "將範本儲存到資料夾", "템플릿을 폴더에 저장", "将模板保存到文件夹"}},
  {Text::kReplaceFiles, {"%1 already holds %2. Replace?", "%1 已有 %2。要取代嗎？", "%1에 이미 %2이(가) 있습니다. 바꾸시겠습니까?", "%1 已有 %2。要替换吗？"}},
  {Text::kNoBase, {"%1 holds no base.tmp: it is not a template folder.", "%1 沒有 base.tmp：不是範本資料夾。", "%1에 base.tmp가 없어 템플릿 폴더가 아닙니다.", "%1 没有 base.tmp：不是模板文件夹。"}},
  {Text::kCannotOpen, {"Cannot open %1: %2", "無法開啟 %1：%2", "%1을(를) 열 수 없습니다: %2", "无法打开 %1：%2"}},
  {Text::kNoTablet,
   {"The tablet driver describes no tablet: name yours in ~/.config/corvane/tablet.conf (corvane tablets lists the models).",
    "數位板驅動程式沒有描述任何數位板：請在 ~/.config/corvane/tablet.conf 指定您的型號（corvane tablets 會列出型號）。",
    "태블릿 드라이버가 설명하는 태블릿이 없습니다. ~/.config/corvane/tablet.conf에 모델을 적으십시오 (corvane tablets가 모델을 보여 줍니다).",
    "数位板驱动程序没有描述任何数位板：请在 ~/.config/corvane/tablet.conf 指定您的型号（corvane tablets 会列出型号）。"}},
  {Text::kTabletSurface, {"the tablet", "數位板", "태블릿", "数位板"}},
  {Text::kNoSurface, {"No surface is open: File, Open Surface.", "尚未開啟面板：檔案 > 開啟面板。", "열린 서피스가 없습니다: 파일, 서피스 열기.", "尚未打开面板：文件 > 打开面板。"}},
  {Text::kNoKeys, {"This surface has no keys.", "此面板沒有按鍵。", "이 서피스에는 키가 없습니다.", "此面板没有按键。"}},
  {Text::kNotATemplateFolder, {"not a folder or a template (.tmp) or surface (.tmt) file", "不是資料夾、範本 (.tmp) 或面板 (.tmt) 檔案",
    "폴더나 템플릿(.tmp), 서피스(.tmt) 파일이 아닙니다", "不是文件夹、模板 (.tmp) 或面板 (.tmt) 文件"}},
  {Text::kKeyNotNumber, {"The key number must be a whole number.", "按鍵編號必須是整數。", "키 번호는 정수여야 합니다.", "按键编号必须是整数。"}},
  {Text::kNameNeeded, {"The template needs a name.", "範本需要名稱。", "템플릿 이름이 필요합니다.", "模板需要名称。"}},
  {Text::kProgramNeeded, {"Name the program, its module or its window class.", "請指定程式、其模組或其視窗類別。", "프로그램, 모듈 또는 창 클래스를 적으십시오.", "请指定程序、其模块或其窗口类。"}},
  {Text::kTemplateExists, {"%1 already exists.", "%1 已存在。", "%1이(가) 이미 있습니다.", "%1 已存在。"}},
  {Text::kCountdown, {"Playing “%1” in %2 s: click the window it is meant for.", "%2 秒後播放「%1」：請按一下要接收的視窗。",
    "%2초 뒤에 “%1”을(를) 실행합니다: 받을 창을 누르십시오.", "%2 秒后播放“%1”：请单击要接收的窗口。"}},
  {Text::kPlayed, {"Played “%1”.", "已播放「%1」。", "“%1”을(를) 실행했습니다.", "已播放“%1”。"}},
  {Text::kOwnWindowInFront,
   {"Not played: this window was still in front. Click the window the macro is meant for during the countdown.",
    "未播放：此視窗仍在最前面。請在倒數時按一下要接收巨集的視窗。", "실행하지 않았습니다: 이 창이 아직 맨 앞에 있습니다. 카운트다운 동안 매크로를 받을 창을 누르십시오.",
    "未播放：此窗口仍在最前面。请在倒计时时单击要接收宏的窗口。"}},
  {Text::kNothingSelected, {"Select a macro or a key first.", "請先選取巨集或按鍵。", "먼저 매크로나 키를 고르십시오.", "请先选择宏或按键。"}},
  {Text::kNoActions, {"“%1” has no actions to play.", "「%1」沒有可播放的動作。", "“%1”에 실행할 동작이 없습니다.", "“%1”没有可播放的动作。"}},
  {Text::kDryRunTitle, {"Dry Run of “%1”", "「%1」的模擬執行", "“%1” 모의 실행", "“%1”的模拟运行"}},
  {Text::kColumnTime, {"ms", "毫秒", "밀리초", "毫秒"}},
  {Text::kColumnCall, {"Call", "呼叫", "호출", "调用"}},
  {Text::kColumnArguments, {"Arguments", "引數", "인수", "参数"}},
  {Text::kDryRunFailed, {"The dry run failed: %1", "模擬執行失敗：%1", "모의 실행이 실패했습니다: %1", "模拟运行失败：%1"}},
  {Text::kNoCommandLine, {"the corvane command was not found", "找不到 corvane 命令", "corvane 명령을 찾을 수 없습니다", "找不到 corvane 命令"}},
  {Text::kKeyLabel, {"key %1", "按鍵 %1", "키 %1", "按键 %1"}},
  {Text::kOpened, {"Opened %1.", "已開啟 %1。", "%1을(를) 열었습니다.", "已打开 %1。"}},
  {Text::kAboutText,
   {"The templates and the tablet surface of your pen tablet's function keys.",
    "數位筆板功能鍵的範本與面板。", "펜 태블릿 기능 키의 템플릿과 태블릿 서피스.", "数位笔板功能键的模板与面板。"}},
};
// clang-format on

constexpr std::size_t kTextCount = static_cast<std::size_t>(Text::kCount);

// Built once, by the lambda on the first call; later calls reuse the static array. Ids with no
// entry stay null, which T turns into an empty string, and when two entries share an id the later
// one wins. Each id must be below Text::kCount, since it is used as an index without a check.
const std::array<const Entry*, kTextCount>& Table() {
  static const std::array<const Entry*, kTextCount> table = [] {
    // Value-initialized, so every slot starts null.
    std::array<const Entry*, kTextCount> out{};
    // An entry with id kSave lands in the slot numbered static_cast<std::size_t>(Text::kSave),
    // wherever it sits in kEntries.
    for (const Entry& entry : kEntries) out[static_cast<std::size_t>(entry.id)] = &entry;
    return out;
  }();
  return table;
}

// Chosen during static initialization from the environment; SetLanguage replaces it later.
Language g_language = InterfaceLanguage();

}  // namespace

// Reads LC_ALL, then LC_MESSAGES, then LANG, and the first one that is set and not empty decides
// alone: LC_ALL=C with LANG=ko_KR.UTF-8 gives English, because C matches no prefix and the loop
// never goes on to LANG.
Language InterfaceLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    // Compares only the start of the value, so ko_KR.UTF-8 and plain ko both match ko.
    auto starts = [value](const char* prefix) { return std::strncmp(value, prefix, std::strlen(prefix)) == 0; };
    if (starts("ko")) return Language::kKorean;
    // The traditional-script regions are tested before the bare zh prefix, which would match them
    // too: zh_HK.UTF-8 gives Chinese (Taiwan), while zh_CN or zh_SG gives Chinese (PRC).
    if (starts("zh_TW") || starts("zh-TW") || starts("zh_HK") || starts("zh-HK") || starts("zh_MO") ||
        starts("zh-MO") || starts("zh-Hant") || starts("zh_Hant"))
      return Language::kChineseTaiwan;
    if (starts("zh")) return Language::kChinesePrc;
    return Language::kEnglish;
  }
  // No variable set, or all of them empty: English.
  return Language::kEnglish;
}

// Only later lookups see the change; pointers T returned earlier still point at the old language's
// text.
void SetLanguage(Language language) { g_language = language; }
Language CurrentLanguage() { return g_language; }

// Returns a pointer into the static table, valid for the whole program, so callers need not copy
// it; text must be below Text::kCount.
const char* T(Text text) {
  const Entry* entry = Table()[static_cast<std::size_t>(text)];
  if (!entry) return "";
  return entry->texts[static_cast<int>(g_language)];
}

// Replaces %1 through %9 with the first through ninth argument, working on bytes; '%' and digits
// are ASCII and never occur inside a UTF-8 sequence, so the translations pass through whole.
// Example: the pattern "%2 s: %1" with {"Copy", "3"} gives "3 s: Copy".
std::string Format(Text text, std::initializer_list<std::string> arguments) {
  const std::string pattern = T(text);
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Looks one character ahead; at the end of the pattern it is 0, so a final % is copied as it
    // is.
    const char digit = i + 1 < pattern.size() ? pattern[i + 1] : 0;
    // %0, %a and %% are not placeholders: the % is copied and the following character is handled
    // on its own in the next turn.
    if (pattern[i] == '%' && digit >= '1' && digit <= '9') {
      const std::size_t index = static_cast<std::size_t>(digit - '1');
      // A placeholder with no argument, such as %2 when only one is given, vanishes; an argument
      // is copied as it is and not searched for placeholders, so one that holds %1 stays literal.
      if (index < arguments.size()) out += *(arguments.begin() + index);
      // Skips the digit just used.
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace corvane::gui
