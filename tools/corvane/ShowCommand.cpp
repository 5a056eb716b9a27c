// corvane show [PATH] [--json]: a template, a template folder, printed as a
// tree of templates, macros and actions.
#include <cstdio>
#include <iostream>
#include <sstream>

#include "Arguments.h"
#include "Commands.h"
#include "Json.h"
#include "TemplateTree.h"

namespace corvane::cli {

namespace {

// Printed as is by --help. The --tablet and surface-file cases it describes are handed to
// ShowSurface by RunShow and never reach the template printers below.
const char* kShowHelp =
    "usage: corvane show [PATH | --tablet MODEL] [--json]\n"
    "Prints a template file (.tmp) or a template folder as a tree: templates with\n"
    "their name and application, macros with identifier and alias, actions with\n"
    "type name and description.  Without PATH it shows the bundled sample.\n"
    "A surface file (.tmt) is printed with its resolution, frame, working area and\n"
    "bitmap, and its cells with index, identifier, label, alignment, key and label\n"
    "rectangles, icon and actions.\n"
    "  --tablet MODEL  a tablet's surface as the tablet driver gives it, printed\n"
    "                  as a surface file: MODEL names the model (corvane tablets\n"
    "                  lists them), or is \"auto\" for the tablet named in your\n"
    "                  setting or attached\n"
    "  --json   one JSON document instead (see docs/cli.md)\n";

// Only a folder gets a header line with its template count ("1 template", "3 templates"). A single
// file starts straight with its one template line.
void PrintText(const TemplateTree& tree) {
  if (tree.IsFolder())
    std::cout << "folder " << Printable(tree.Path()) << ": " << tree.Templates().size() << " template"
              << (tree.Templates().size() == 1 ? "" : "s") << "\n";
  // Texts from the files are printed with their control characters escaped:
  // a CR in a name would otherwise print the rest of the line over it.
  for (const TemplateInfo& info : tree.Templates()) {
    std::cout << "template " << Printable(FileNamePart(info.file)) << " \"" << Printable(info.name)
              << "\"  exe=" << Printable(info.exe) << " module=" << Printable(info.module)
              << " class=" << Printable(info.windowClass) << "\n";
    for (const MacroInfo& macro : info.macros) {
      std::cout << "  macro " << macro.id << " \"" << Printable(macro.alias) << "\": " << macro.actionCount
                << " action" << (macro.actionCount == 1 ? "" : "s") << "\n";
      // Action numbers restart at 1 for each macro, so "2." always means the second action of the
      // macro just above.
      int n = 1;
      for (const ActionInfo& action : ListActions(macro.handle)) {
        std::cout << "    " << n++ << ". " << Printable(ActionListingLine(action)) << "\n";
      }
    }
  }
}

// Each comma is written before every element but the first, tracked by the first* flags, so
// nothing has to be buffered or trimmed afterwards. Templates, macros and actions each start on a
// new line indented by one, two and three spaces.
void PrintJson(const TemplateTree& tree) {
  std::ostream& out = std::cout;  // (printed as it is made: a large template is not copied whole first)
  out << "{\"kind\":" << JsonString(tree.IsFolder() ? "folder" : "template") << ",\"path\":" << JsonString(tree.Path())
      << ",\"templates\":[";
  bool firstTemplate = true;
  for (const TemplateInfo& info : tree.Templates()) {
    out << (firstTemplate ? "" : ",") << "\n {\"file\":" << JsonString(info.file)
        << ",\"TemplateName\":" << JsonString(info.name) << ",\"ExeName\":" << JsonString(info.exe)
        << ",\"ModuleName\":" << JsonString(info.module) << ",\"ClassName\":" << JsonString(info.windowClass)
        << ",\"macros\":[";
    firstTemplate = false;
    bool firstMacro = true;
    for (const MacroInfo& macro : info.macros) {
      out << (firstMacro ? "" : ",") << "\n  {\"ID\":" << macro.id << ",\"Alias\":" << JsonString(macro.alias)
          << ",\"actions\":[";
      firstMacro = false;
      bool firstAction = true;
      // ListActions is asked again here for each macro, just as PrintText asks, so the JSON and
      // text outputs list the same actions in the same order.
      for (const ActionInfo& action : ListActions(macro.handle)) {
        out << (firstAction ? "" : ",") << "\n   {\"Type\":" << JsonString(action.type)
            << ",\"Alias\":" << JsonString(action.alias) << ",\"Description\":" << JsonString(action.description)
            << "}";
        firstAction = false;
      }
      out << "]}";
    }
    out << "]}";
  }
  // Only the outermost document ends with a newline, so the whole output is one JSON value
  // followed by one line break.
  out << "]}\n";
}

}  // namespace

// Exit status is 2 for a misuse of the arguments, 1 when the path cannot be loaded, and otherwise
// what ShowSurface returns or 0.
int RunShow(const Words& words) {
  Arguments args;
  if (!args.Parse(words, {"tablet"}, {"json", "help"})) return Fail(2, args.Error() + " (see corvane show --help)");
  if (args.Has("help")) {
    std::cout << kShowHelp;
    return 0;
  }
  if (const auto tablet = args.Value("tablet")) {
    // --tablet and a path exclude each other. --tablet is checked first, so a path given with it
    // is refused rather than ignored.
    if (!args.Positional().empty()) return Fail(2, "show takes a path or --tablet MODEL (see corvane show --help)");
    // The surface-file branch below leaves this third argument at its default, so it is set to
    // true only for a model name.
    return ShowSurface(*tablet, args.Has("json"), true);
  }
  if (args.Positional().size() > 1) return Fail(2, "show takes one path (see corvane show --help)");
  const std::string path = args.Positional().empty() ? SampleTemplates() : args.Positional()[0];
  // Surface files are recognised before loading, so they never go through TemplateTree::Load.
  if (IsSurfaceFile(path)) return ShowSurface(path, args.Has("json"));
  TemplateTree tree;
  std::string error;
  if (!tree.Load(path, error)) return Fail(1, error);
  if (args.Has("json"))
    PrintJson(tree);
  else
    PrintText(tree);
  return 0;
}

}  // namespace corvane::cli
