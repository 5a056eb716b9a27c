/*
 * Decides which tablet model to describe. ReadModelSetting takes the user's words from
 * CORVANE_TABLET_MODEL, or else from the configuration file. ChooseModel resolves those words
 * through TabletDatabase::Find, or, when nothing is set, walks the attached devices through
 * MatchDevice. A setting that resolves to no model or to several ends the choice with a note and
 * never falls back to an attached device.
 */
#include "TabletChoice.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace corvane::tablet {

namespace {

// A configuration file larger than this is not a tablet setting.
constexpr std::streamsize kMaxConfigSize = 64 * 1024;

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool IsAuto(const std::string& words) { return EqualNoCase(words, "auto"); }

}  // namespace

std::string ModelSettingFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME or HOME counts; a relative or empty value is passed over, and
  // with neither the empty path tells the caller there is no file.
  if (config && config[0] == '/') return std::string(config) + "/corvane/tablet.conf";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/corvane/tablet.conf";
  return "";
}

std::string ModelFromConfigText(const std::string& text) {
  std::istringstream in(text);
  std::string line, model;
  // Every line with '=' is read, so the last "model" line wins; the key is compared with case, and
  // text after '#' is cut first, so a commented-out line is ignored.
  while (std::getline(in, line)) {
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (Trim(line.substr(0, eq)) == "model") model = Trim(line.substr(eq + 1));
  }
  return model;
}

ModelSetting ReadModelSetting() {
  ModelSetting setting;
  if (const char* words = std::getenv("CORVANE_TABLET_MODEL")) {
    const std::string trimmed = Trim(words);
    // A blank or "auto" variable does not end the search: the configuration file is still read.
    if (!trimmed.empty() && !IsAuto(trimmed)) {
      setting.words = trimmed;
      setting.origin = "CORVANE_TABLET_MODEL";
      setting.source = ChoiceSource::Environment;
      return setting;
    }
  }
  const std::string path = ModelSettingFile();
  if (path.empty()) return setting;
  std::ifstream in(path, std::ios::binary);
  if (!in) return setting;
  // At most kMaxConfigSize bytes are read; gcount shrinks the buffer to what was actually read,
  // and text past the limit is never seen.
  std::string text(static_cast<size_t>(kMaxConfigSize), '\0');
  in.read(text.data(), kMaxConfigSize);
  text.resize(static_cast<size_t>(in.gcount()));
  const std::string words = ModelFromConfigText(text);
  if (!words.empty() && !IsAuto(words)) {
    setting.words = words;
    setting.origin = path;
    setting.source = ChoiceSource::ConfigFile;
  }
  return setting;
}

ModelChoice ChooseModel(const TabletDatabase& db, const ModelSetting& setting,
                        const std::vector<AttachedDevice>& attached) {
  ModelChoice choice;
  // Once anything is set, attached devices are not consulted, even when the words match nothing.
  if (!setting.words.empty()) {
    const std::vector<const TabletModel*> found = db.Find(setting.words);
    if (found.size() == 1) {
      choice.model = found.front();
      choice.source = setting.source;
      return choice;
    }
    if (found.empty()) {
      choice.notes.push_back(setting.origin + " names \"" + setting.words +
                             "\", which is no tablet model of libwacom's (corvane tablets lists them)");
      return choice;
    }
    std::string alternatives;
    for (const TabletModel* model : found) alternatives += (alternatives.empty() ? "" : ", ") + model->Id();
    choice.notes.push_back(setting.origin + " names \"" + setting.words + "\", which fits " +
                           std::to_string(found.size()) + " models; name one by its id: " + alternatives);
    return choice;
  }
  // Devices are tried in the given order (ListAttachedTablets puts pads first); a note is kept for
  // each device passed over, and those notes stay even when a later device matches.
  for (const AttachedDevice& device : attached) {
    std::string why;
    if (const TabletModel* model = db.MatchDevice(device, &why)) {
      choice.model = model;
      choice.source = ChoiceSource::Attached;
      choice.device = device.node;
      return choice;
    }
    choice.notes.push_back(device.node + ": " + why);
  }
  return choice;
}

}  // namespace corvane::tablet
