// corvane tablets: the tablet models that the tablet driver module knows
// (libwacom's), which one it describes now, and one model's keys.  The
// --tablet option of show, render and hit chooses the model here too.
#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Arguments.h"
#include "Commands.h"
#include "system/Json.h"

#if defined(CORVANE_HAVE_TABLET_MODELS)
#include "drivers/wacom/KeyLayout.h"
#include "drivers/wacom/TabletChoice.h"
#include "drivers/wacom/TabletModels.h"
#endif

namespace corvane::cli {

namespace {

// Shared by both builds. Without tablet models only an exact single --help word prints it.
const char* kTabletsHelp =
    "usage: corvane tablets [MODEL] [--all] [--json]\n"
    "Lists the tablet models that the tablet driver knows (libwacom's), those\n"
    "with buttons unless --all, and says which one the driver describes now:\n"
    "the one named by CORVANE_TABLET_MODEL or ~/.config/corvane/tablet.conf,\n"
    "else the one attached.  With MODEL (an id, a name, a model code or a\n"
    "label, as the setting takes them) it lists the models that fit, and for\n"
    "one model its keys: identifier, button, evdev code and rectangle in\n"
    "tablet units, and what its layout drawing could not place.\n"
    "  --all    every model, with buttons or not\n"
    "  --json   one JSON document instead (see docs/cli.md)\n";

}  // namespace

#if defined(CORVANE_HAVE_TABLET_MODELS)

namespace {

using tablet::KeyLayout;
using tablet::TabletDatabase;
using tablet::TabletModel;

// Any source other than the three named ones prints as "none".
const char* SourceName(tablet::ChoiceSource source) {
  switch (source) {
    case tablet::ChoiceSource::Attached: return "attached";
    case tablet::ChoiceSource::Environment: return "CORVANE_TABLET_MODEL";
    case tablet::ChoiceSource::ConfigFile: return "tablet.conf";
    default: return "none";
  }
}

// Text after the last '/': "/usr/share/x.svg" gives "x.svg", and a path with no slash is returned
// whole.
std::string FileName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The ids joined with ", ". This is the list given when a name fits several models.
std::string Ids(const std::vector<const TabletModel*>& models) {
  std::string ids;
  for (const TabletModel* model : models) ids += (ids.empty() ? "" : ", ") + model->Id();
  return ids;
}

// Each column is as wide as its longest entry, but never narrower than its heading ("ID" or
// "MODEL"), plus two blanks. The chosen model is marked "* ". std::left stays set on std::cout
// afterwards.
void PrintList(const std::vector<const TabletModel*>& models, const TabletModel* chosen) {
  size_t idWidth = 2, labelWidth = 5;
  for (const TabletModel* model : models) {
    idWidth = std::max(idWidth, model->Id().size());
    labelWidth = std::max(labelWidth, model->Label().size());
  }
  std::cout << std::left << "  " << std::setw(static_cast<int>(idWidth + 2)) << "ID"
            << std::setw(static_cast<int>(labelWidth + 2)) << "MODEL" << std::setw(9) << "BUTTONS"
            << "LAYOUT\n";
  for (const TabletModel* model : models)
    std::cout << (model == chosen ? "* " : "  ") << std::setw(static_cast<int>(idWidth + 2)) << model->Id()
              << std::setw(static_cast<int>(labelWidth + 2)) << model->Label() << std::setw(9) << model->buttons.size()
              << (model->layoutFile.empty() ? "-" : FileName(model->layoutFile)) << "\n";
}

// The working area is derived from the margins as left, bottom, width minus right, height minus
// top, with y pointing upwards. Key ids are taken as one-based button numbers, so key 1 is
// buttons[0].
void PrintModel(const TabletModel& model, const KeyLayout& layout) {
  std::cout << model.Label() << "  [" << model.Id() << "]\n";
  std::cout << "  pen area " << model.widthInches << " x " << model.heightInches << " in, " << model.buttons.size()
            << " buttons, " << model.rings << " rings, " << model.strips << " strips, layout "
            << (model.layoutFile.empty() ? "none" : model.layoutFile) << "\n";
  std::cout << "  resolution " << layout.resolution << " units per inch, frame (0,0," << layout.width << ","
            << layout.height << "), working area (" << layout.marginLeft << "," << layout.marginBottom << ","
            << layout.width - layout.marginRight << "," << layout.height - layout.marginTop << "), y upwards\n";
  for (const tablet::PlacedKey& key : layout.keys) {
    const tablet::ButtonInfo& button = model.buttons[static_cast<size_t>(key.id - 1)];
    std::cout << "  key " << key.id << "  button " << button.letter << "  evdev " << button.evdevCode << "  ("
              << key.left << "," << key.top << "," << key.right << "," << key.bottom << ")\n";
  }
  for (const std::string& problem : layout.problems) std::cout << "  ! " << problem << "\n";
}

// One model's summary: the same fields as a row of PrintList, plus name, model code and size in
// inches.
std::string ModelJson(const TabletModel& model) {
  std::ostringstream out;
  out << "{\"id\":" << JsonString(model.Id()) << ",\"name\":" << JsonString(model.name)
      << ",\"model\":" << JsonString(model.modelCode) << ",\"label\":" << JsonString(model.Label())
      << ",\"buttons\":" << model.buttons.size() << ",\"width_in\":" << model.widthInches
      << ",\"height_in\":" << model.heightInches << ",\"layout\":" << JsonString(model.layoutFile) << "}";
  return out.str();
}

// Gives the working area and the key-to-button mapping exactly as PrintModel derives them, in
// JSON.
std::string LayoutJson(const TabletModel& model, const KeyLayout& layout) {
  std::ostringstream out;
  out << "{\"resolution\":" << layout.resolution << ",\"frame\":[0,0," << layout.width << "," << layout.height
      << "],\"working_area\":[" << layout.marginLeft << "," << layout.marginBottom << ","
      << layout.width - layout.marginRight << "," << layout.height - layout.marginTop << "],\"keys\":[";
  for (size_t i = 0; i < layout.keys.size(); ++i) {
    const tablet::PlacedKey& key = layout.keys[i];
    const tablet::ButtonInfo& button = model.buttons[static_cast<size_t>(key.id - 1)];
    out << (i ? "," : "") << "{\"id\":" << key.id << ",\"button\":\"" << button.letter
        << "\",\"evdev\":" << button.evdevCode << ",\"rect\":[" << key.left << "," << key.top << "," << key.right
        << "," << key.bottom << "]}";
  }
  out << "],\"problems\":[";
  for (size_t i = 0; i < layout.problems.size(); ++i) out << (i ? "," : "") << JsonString(layout.problems[i]);
  out << "]}";
  return out.str();
}

}  // namespace

// For "auto", the setting value stays "auto" and a database failure is not an error; the label
// only names the tablet that ChooseModel predicts, otherwise staying "auto". Any other words must
// fit exactly one model, and its id, not the words, becomes the setting. A failure leaves the
// environment unchanged.
bool ChooseTablet(const std::string& words, std::string& label, std::string& error) {
  std::string value = words;
  label = words;
  std::string loadError;
  const auto db = TabletDatabase::Load(loadError);
  if (words == "auto") {
    // The driver makes the same choice; this one only names it.
    if (db) {
      const tablet::ModelSetting setting = tablet::ReadModelSetting();
      const tablet::ModelChoice choice = tablet::ChooseModel(
          *db, setting, setting.words.empty() ? tablet::ListAttachedTablets() : std::vector<tablet::AttachedDevice>());
      if (choice.model) label = choice.model->Label();
    }
  } else {
    if (!db) {
      error = loadError;
      return false;
    }
    const auto found = db->Find(words);
    if (found.empty()) {
      error = "no tablet model is named \"" + words + "\" (corvane tablets lists them)";
      return false;
    }
    if (found.size() > 1) {
      error = "\"" + words + "\" fits " + std::to_string(found.size()) + " tablet models; name one by its id: " +
              Ids(found);
      return false;
    }
    value = found[0]->Id();
    label = found[0]->Label();
  }
  // The driver reads its setting when it opens the tablet, later in this
  // process.
  setenv("CORVANE_TABLET_MODEL", value.c_str(), 1);
  return true;
}

int RunTablets(const Words& words) {
  Arguments args;
  if (!args.Parse(words, {}, {"all", "json", "help"})) return Fail(2, args.Error() + " (see corvane tablets --help)");
  if (args.Has("help")) {
    std::cout << kTabletsHelp;
    return 0;
  }
  // At most one name is accepted. Exit codes are 2 for usage errors and 1 for a database that
  // cannot be loaded or a name that fits nothing.
  if (args.Positional().size() > 1) return Fail(2, "tablets takes one model at most (see corvane tablets --help)");
  std::string error;
  const auto db = TabletDatabase::Load(error);
  if (!db) return Fail(1, error);

  std::vector<const TabletModel*> models;
  if (args.Positional().empty()) {
    // Without a name, models without buttons are left out unless --all is given.
    for (const TabletModel& model : db->Models())
      if (args.Has("all") || !model.buttons.empty()) models.push_back(&model);
  } else {
    models = db->Find(args.Positional()[0]);
    if (models.empty()) return Fail(1, "no tablet model is named \"" + args.Positional()[0] + "\"");
  }
  // The choice is computed independently of the listing, so a chosen model that the list leaves
  // out gets no "* " mark.
  const tablet::ModelSetting setting = tablet::ReadModelSetting();
  const tablet::ModelChoice choice = tablet::ChooseModel(
      *db, setting, setting.words.empty() ? tablet::ListAttachedTablets() : std::vector<tablet::AttachedDevice>());
  const bool one = models.size() == 1;
  // A layout is loaded only when exactly one model is shown. This happens when a name fits one
  // model, and also when the unnamed list happens to hold only one.
  const KeyLayout layout = one ? tablet::LoadKeyLayout(*models[0]) : KeyLayout();

  if (args.Has("json")) {
    std::ostringstream out;
    // chosen is null when ChooseModel finds no model, and chosen_by is then "none".
    out << "{\"kind\":\"tablets\",\"chosen\":" << (choice.model ? JsonString(choice.model->Id()) : "null")
        << ",\"chosen_by\":" << JsonString(SourceName(choice.source)) << ",\"notes\":[";
    for (size_t i = 0; i < choice.notes.size(); ++i) out << (i ? "," : "") << JsonString(choice.notes[i]);
    out << "],\"tablets\":[";
    for (size_t i = 0; i < models.size(); ++i) out << (i ? ",\n " : "\n ") << ModelJson(*models[i]);
    out << "]";
    if (one) out << ",\"layout\":" << LayoutJson(*models[0], layout);
    out << "}\n";
    std::cout << out.str();
    return 0;
  }
  if (one) {
    PrintModel(*models[0], layout);
  } else {
    PrintList(models, choice.model);
    std::cout << models.size() << " models\n";
  }
  // The chosen model is reported after both the single-model and the list output, attributed to
  // its device when it was found attached and to the setting's origin otherwise.
  if (choice.model)
    std::cout << "the tablet driver describes " << choice.model->Label() << " [" << choice.model->Id() << "] ("
              << (choice.source == tablet::ChoiceSource::Attached ? "attached at " + choice.device
                                                                   : std::string("named by ") + setting.origin)
              << ")\n";
  else
    std::cout << "the tablet driver describes no tablet: none is named in CORVANE_TABLET_MODEL or "
              << tablet::ModelSettingFile() << ", and none that it knows is attached\n";
  for (const std::string& note : choice.notes) std::cout << "  " << note << "\n";
  return 0;
}

#else  // without libwacom (the Windows build): the installed driver alone

// Only "auto" is accepted here. The label stays "auto" and no setting is written, so the installed
// driver makes its own choice.
bool ChooseTablet(const std::string& words, std::string& label, std::string& error) {
  label = words;
  if (words == "auto") return true;
  error = "this build chooses no tablet model: use --tablet auto for the installed tablet driver's tablet";
  return false;
}

// Only an exact single --help word succeeds. Every other use exits 1.
int RunTablets(const Words& words) {
  if (words.size() == 1 && words[0] == "--help") {
    std::cout << kTabletsHelp;
    return 0;
  }
  return Fail(1, "this build knows no tablet models (libwacom's list is the Linux driver's)");
}

#endif

}  // namespace corvane::cli
