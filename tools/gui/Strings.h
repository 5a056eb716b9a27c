// The window's own texts in the library's interface languages: English,
// Chinese (Taiwan), Korean and Chinese (PRC), chosen as the library chooses
// its own (the first of LC_ALL, LC_MESSAGES and LANG that is set), so that
// the window, the library's sheets and its lists speak one language.
#pragma once

#include <string>

namespace corvane::gui {

enum class Language { kEnglish, kChineseTaiwan, kKorean, kChinesePrc };

enum class Text {
  kAppName,
  kMenuFile, kOpenFolder, kOpenSurface, kOpenTablet, kSave, kSaveAs, kRevert, kQuit,
  kMenuTemplate, kNewTemplate, kTemplateProperties, kDeleteTemplate,
  kMenuMacro, kNewMacro, kMacroKey, kRename, kDelete, kMoveUp, kMoveDown, kPlay, kDryRun,
  kMenuAction, kAddAction, kEditAction,
  kMenuSurface, kSurfaceProperties, kKeyProperties, kPlayKey, kDryRunKey,
  kMenuHelp, kAbout,
  kTabTemplates, kTabSurface,
  kColumnTemplate, kColumnProgram, kColumnFile,
  kButtonNew, kButtonAdd, kButtonEdit, kButtonDelete, kButtonUp, kButtonDown, kButtonPlay, kButtonDryRun,
  kButtonProperties,
  kTemplates, kMacrosOf, kActionsOf, kKeys, kActionsOfKey,
  kFieldName, kFieldProgram, kFieldModule, kFieldClass, kTemplateHint, kFieldKey, kMacroHint,
  kNewTemplateTitle, kTemplatePropertiesTitle, kNewMacroTitle, kMacroKeyTitle,
  kCancel, kOk, kClose, kSaveButton, kCloseWithoutSaving, kDiscard, kReload, kSaveAnyway, kDeleteButton,
  kSaveBeforeClosing, kSaveBeforeOpening, kUnsavedFiles,
  kDeleteTemplateQuestion, kDeleteTemplateDetail, kBaseCannotGo,
  kChangedOnDisk, kRemovedFromDisk, kChangedOnDiskDetail,
  kCannotSave, kReadOnly, kNotSavedAsShown, kSaved, kNothingToSave,
  kSampleNotice, kSaveAsTitle, kReplaceFiles,
  kNoBase, kCannotOpen, kNoTablet, kTabletSurface, kNoSurface, kNoKeys, kNotATemplateFolder,
  kKeyNotNumber, kNameNeeded, kProgramNeeded, kTemplateExists,
  kCountdown, kPlayed, kOwnWindowInFront, kNothingSelected, kNoActions,
  kDryRunTitle, kColumnTime, kColumnCall, kColumnArguments, kDryRunFailed, kNoCommandLine,
  kKeyLabel, kOpened, kAboutText,
  kCount
};

// The language of LC_ALL, LC_MESSAGES or LANG (the first set); English for
// any other.
Language InterfaceLanguage();
void SetLanguage(Language language);
Language CurrentLanguage();

// The text in the current language.
const char* T(Text text);
// The text with "%1" .. "%9" replaced by the arguments of those numbers
// (languages order them differently).
std::string Format(Text text, std::initializer_list<std::string> arguments);

}  // namespace corvane::gui
