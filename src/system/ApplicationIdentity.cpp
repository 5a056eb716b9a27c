/*
 * Reduces program names to one comparable form and matches a template's ExeName and ClassName
 * against the names a running program is known by. Names folds each identity field through
 * ComparableProgramName and drops empty and repeated results. TemplateMatchesApplication looks
 * each folded template value up in that list. Describe only builds a message line and plays no
 * part in matching.
 */
#include "system/ApplicationIdentity.h"

#include <algorithm>

namespace corvane {

std::string ComparableProgramName(const std::string& name) {
  const std::size_t separator = name.find_last_of("/\\");
  std::string part = separator == std::string::npos ? name : name.substr(separator + 1);
  for (char& c : part)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // Only a name longer than ".exe" loses it: "x.exe" gives "x", while ".exe" alone stays ".exe".
  if (part.size() > 4 && part.compare(part.size() - 4, 4, ".exe") == 0) part.resize(part.size() - 4);
  return part;
}

std::vector<std::string> ApplicationIdentity::Names() const {
  std::vector<std::string> names;
  // The result keeps this order, and a name equal to an earlier one once folded (instance "gedit",
  // class "Gedit") appears once.
  for (const std::string* name : {&executable, &startedAs, &instance, &windowClass, &applicationId}) {
    const std::string comparable = ComparableProgramName(*name);
    if (!comparable.empty() && std::find(names.begin(), names.end(), comparable) == names.end())
      names.push_back(comparable);
  }
  return names;
}

std::string ApplicationIdentity::Describe() const {
  // The executable is preferred, then the instance, then a fixed phrase.
  std::string text = executable.empty() ? (instance.empty() ? std::string("an unknown program") : instance)
                                        : executable;
  std::string details;
  if (pid) details += "pid " + std::to_string(pid);
  if (!windowClass.empty()) details += (details.empty() ? "" : ", ") + std::string("class ") + windowClass;
  if (!applicationId.empty()) details += (details.empty() ? "" : ", ") + std::string("id ") + applicationId;
  return details.empty() ? text : text + " (" + details + ")";
}

bool TemplateMatchesApplication(const std::string& exeName, const std::string& className,
                                const ApplicationIdentity& application) {
  const std::vector<std::string> names = application.Names();
  for (const std::string* value : {&exeName, &className}) {
    const std::string wanted = ComparableProgramName(*value);
    // The check runs after folding, so "NONE", "none" and "C:\x\NONE.EXE" are all skipped.
    if (wanted.empty() || wanted == "none") continue;
    if (std::find(names.begin(), names.end(), wanted) != names.end()) return true;
  }
  return false;
}

}  // namespace corvane
