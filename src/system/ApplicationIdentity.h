// Which program a window belongs to, and whether a template is meant for it.
// A template names its application by "ExeName" (and, as a window class,
// "ClassName"); on Linux a program is known by several names: its executable
// (/proc/PID/exe), the program name it was started as, the instance and class
// of its windows (WM_CLASS) and a GTK program's application id.  A template
// matches when its ExeName, or its ClassName, is one of those names.  Hosts
// (the command-line host, the tablet daemon) choose templates through this
// one rule; docs/x11-desktop.md says how to name a program.
#pragma once

#include <string>
#include <vector>

namespace corvane {

struct ApplicationIdentity {
  int pid = 0;                 // 0 when unknown
  std::string executable;      // full path, or a name given by the user
  std::string startedAs;       // argv[0]
  std::string instance;        // WM_CLASS instance ("gedit")
  std::string windowClass;     // WM_CLASS class ("Gedit")
  std::string applicationId;   // _GTK_APPLICATION_ID ("org.gnome.gedit")

  // The names a template may use for this program, compared without letter
  // case: each of the above that is known, folders and a ".exe" taken off.
  std::vector<std::string> Names() const;
  // One line for messages: "gedit (pid 1234, class Gedit)".
  std::string Describe() const;
};

// The name as templates compare it: the part after the last "/" or "\",
// without a final ".exe", in lower case (ASCII).  "C:\Office\WINWORD.EXE"
// and "winword" both give "winword".
std::string ComparableProgramName(const std::string& name);

// Whether a template with these "ExeName" and "ClassName" values is meant for
// the application.  "NONE" and empty values match nothing.
bool TemplateMatchesApplication(const std::string& exeName, const std::string& className,
                                const ApplicationIdentity& application);

}  // namespace corvane
