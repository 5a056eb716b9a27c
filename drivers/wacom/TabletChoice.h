// Which tablet the driver describes: the model the user names in a setting,
// else the tablet attached now.
//
// The setting, first found wins:
//  1. the environment variable CORVANE_TABLET_MODEL;
//  2. the line "model = ..." of $XDG_CONFIG_HOME/corvane/tablet.conf
//     (~/.config/corvane/tablet.conf when XDG_CONFIG_HOME is not set).
// Its value is anything TabletDatabase::Find reads: a name, a model code, a
// label "Name (CODE)" or a match string.  An empty value or "auto" sets
// nothing.  A setting that names no model or several answers no tablet,
// with the reason: the attached tablet is not taken in its place, so a
// mistyped name is noticed.
#pragma once

#include <string>
#include <vector>

#include "TabletModels.h"

namespace corvane::tablet {

enum class ChoiceSource { None = 0, Attached = 1, Environment = 2, ConfigFile = 3 };

struct ModelSetting {
  std::string words;   // empty: nothing set
  std::string origin;  // "CORVANE_TABLET_MODEL" or the file's path
  ChoiceSource source = ChoiceSource::None;
};

struct ModelChoice {
  const TabletModel* model = nullptr;
  ChoiceSource source = ChoiceSource::None;
  std::string device;  // the attached device's node
  // Why there is no model (setting unknown or ambiguous, attached device
  // unknown), or what else was seen; one line each.
  std::vector<std::string> notes;
};

// The configuration file's path ("" without a home folder).
std::string ModelSettingFile();
// Reads the setting from the environment and the file.
ModelSetting ReadModelSetting();
// Reads "model = ..." from a configuration file's text; comments start
// with '#'.
std::string ModelFromConfigText(const std::string& text);

// The model to describe: the setting's, else the first attached device that
// matches a model.  attached is consulted only without a setting.
ModelChoice ChooseModel(const TabletDatabase& db, const ModelSetting& setting,
                        const std::vector<AttachedDevice>& attached);

}  // namespace corvane::tablet
