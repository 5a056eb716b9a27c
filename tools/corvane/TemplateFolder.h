// The user's own template folder: where the tablet daemon (corvane listen)
// finds the templates it plays, and where the desktop window edits them,
// unless the user names another folder.
//
// It is $XDG_CONFIG_HOME/corvane/templates (~/.config/corvane/templates when
// XDG_CONFIG_HOME is not set), beside the registry store and the tablet
// setting: the user's macros are settings of theirs, kept with the others.
// When it does not exist yet, it is made with a first template, base.tmp,
// whose macros every program gets: Undo, Redo, Copy, Paste and Save as keys
// 1 to 5.
#pragma once

#include <string>

namespace corvane::cli {

// The folder's path; empty when neither XDG_CONFIG_HOME nor HOME is an
// absolute path.
std::string DefaultTemplateFolder();

// The first template's text.
const std::string& FirstBaseTemplate();

// Makes folder (and its parents) holding the first template as base.tmp,
// when folder does not exist.  Answers true when it made it; false when it
// was there already or could not be made (then error says why).
bool CreateTemplateFolder(const std::string& folder, std::string& error);

}  // namespace corvane::cli
