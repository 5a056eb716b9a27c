// Lines of tab-separated fields, as the tablet daemon's control socket and
// its players' reports carry them.
#pragma once

#include <string>
#include <vector>

namespace corvane::cli {

// The fields of a line (at least one, maybe empty).
inline std::vector<std::string> SplitTabFields(const std::string& line) {
  std::vector<std::string> fields;
  for (size_t start = 0;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// A text made fit to be one field: tabs and line ends become blanks.
inline std::string TabField(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace corvane::cli
