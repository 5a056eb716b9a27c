/*
 * Checks that a template's executable and class names select a running program when either of them
 * matches any of the names the program is known by. ApplicationIdentity holds those names,
 * TemplateMatchesApplication compares them, and ComparableProgramName reduces a path to a
 * lowercase base name without its extension.
 */
#include <gtest/gtest.h>

#include "system/ApplicationIdentity.h"

namespace corvane {
namespace {

TEST(ApplicationIdentity, ATemplateNamesAProgramByAnyOfItsNames) {
  ApplicationIdentity gedit;
  gedit.pid = 4242;
  gedit.executable = "/usr/bin/gedit";
  gedit.startedAs = "gedit";
  gedit.instance = "gedit";
  gedit.windowClass = "Gedit";
  gedit.applicationId = "org.gnome.gedit";
  ApplicationIdentity python;  // a program run by an interpreter
  python.executable = "/usr/bin/python3.11";
  python.startedAs = "/usr/bin/python3";
  python.instance = "meld";
  python.windowClass = "Meld";
  ApplicationIdentity word;  // what --app gives
  word.executable = "C:\\Office\\winword.exe";
  struct Case {
    const char* exeName;
    const char* className;
    const ApplicationIdentity& application;
    bool matches;
  };
  // Names are compared after reduction, so GEDIT.EXE and another directory's gedit match, while
  // gedit-plugins, NONE and empty strings do not; an interpreted program matches by its instance
  // or by the name it was started as.
  const Case cases[] = {
      {"gedit", "NONE", gedit, true},
      {"GEDIT.EXE", "NONE", gedit, true},
      {"/opt/other/gedit", "NONE", gedit, true},
      {"org.gnome.gedit", "NONE", gedit, true},
      {"NONE", "Gedit", gedit, true},
      {"gedit-plugins", "NONE", gedit, false},
      {"NONE", "NONE", gedit, false},
      {"", "", gedit, false},
      {"meld", "NONE", python, true},
      {"python3", "NONE", python, true},
      {"WINWORD.EXE", "OpusApp", word, true},
      {"winword", "NONE", word, true},
      {"excel.exe", "NONE", word, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TemplateMatchesApplication(c.exeName, c.className, c.application), c.matches)
        << c.exeName << " / " << c.className << " for " << c.application.Describe();
  EXPECT_EQ(gedit.Describe(), "/usr/bin/gedit (pid 4242, class Gedit, id org.gnome.gedit)");
  EXPECT_EQ(ComparableProgramName("C:\\Program Files\\App\\Tool.EXE"), "tool");
}

}  // namespace
}  // namespace corvane
