/*
 * Splits a subcommand's words into named options and positional words, and keeps each option's
 * value as text in a map that Value and Integer read later. Parse must run first. It stops at the
 * first unknown option, or at a value option with no word after it, and leaves the reason in
 * m_error for the caller.
 */
#include "Arguments.h"

#include <cerrno>
#include <cstdlib>

namespace corvane::cli {

bool Arguments::Parse(const std::vector<std::string>& words, const std::set<std::string>& withValue,
                      const std::set<std::string>& flags) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // "-h" means help only when help is one of the flags. Otherwise it is two characters long, so
    // it fails the "--" test below and becomes a positional word.
    if (word == "-h" && flags.count("help")) {
      m_values["help"] = "";
      continue;
    }
    // A bare "--" is only two characters long, so it is kept as a positional word.
    if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
      const std::string name = word.substr(2);
      if (withValue.count(name)) {
        if (i + 1 >= words.size()) {
          m_error = "option --" + name + " needs a value";
          return false;
        }
        // The next word is taken as the value even if it starts with "--", so "--page --list"
        // gives page the value "--list". A repeated option keeps its last value.
        m_values[name] = words[++i];
      } else if (flags.count(name)) {
        m_values[name] = "";
      } else {
        m_error = "unknown option " + word;
        return false;
      }
    } else {
      m_positional.push_back(word);
    }
  }
  return true;
}

std::optional<std::string> Arguments::Value(const std::string& name) const {
  auto it = m_values.find(name);
  if (it == m_values.end()) return std::nullopt;
  return it->second;
}

bool Arguments::Integer(const std::string& name, long long min, long long max, std::optional<long long>& out) {
  auto text = Value(name);
  // An option that was not given is not an error, and out is left as it was.
  if (!text) return true;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text->c_str(), &end, 10);
  // The option is refused when its text is empty, has anything after the digits ("12x"), overflows
  // long long, or falls outside the range; for example, --pos 0 with min 1 fails.
  if (text->empty() || *end != '\0' || errno == ERANGE || value < min || value > max) {
    m_error = "option --" + name + " wants a whole number from " + std::to_string(min) + " to " +
              std::to_string(max) + ", not \"" + *text + "\"";
    return false;
  }
  out = value;
  return true;
}

}  // namespace corvane::cli
