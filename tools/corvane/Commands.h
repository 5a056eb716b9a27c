// The subcommands of the corvane host.  Each takes the words after its name
// and answers the process exit code: 0 done, 1 nothing found or the work
// failed, 2 a usage error.  Errors are one line on standard error.
#pragma once

#include <string>
#include <vector>

namespace corvane::cli {

using Words = std::vector<std::string>;

int RunShow(const Words& words);
int RunPlay(const Words& words);
int RunEdit(const Words& words);
int RunDialog(const Words& words);
int RunRender(const Words& words);
int RunHit(const Words& words);
int RunTablets(const Words& words);
// The tablet daemon and its client (Linux).
int RunListen(const Words& words);
int RunPress(const Words& words);
// The desktop window (Linux).
int RunGui(const Words& words);

// Surface files (.tmt, letter case ignored) are shown by ShowSurface; with
// tablet set, path names a tablet model instead (see ChooseTablet).
bool IsSurfaceFile(const std::string& path);
int ShowSurface(const std::string& path, bool json, bool tablet = false);

// Makes the tablet driver describe the tablet model that words name (as its
// setting takes them; "auto": the user's setting or the attached tablet) by
// setting CORVANE_TABLET_MODEL for this process, before the driver is
// bound; label is the model's label ("auto" for "auto").  False with error
// set when the words name no model or several.
bool ChooseTablet(const std::string& words, std::string& label, std::string& error);

#if !defined(_WIN32)
// This program's own file (empty when the system cannot tell).
std::string OwnProgram();
#endif
// The bundled sample (examples/): CORVANE_SAMPLE, else the installed one
// beside this program in the data folder, else the source tree's.
std::string SampleFolder();
// Its template folder.
std::string SampleTemplates();
// Prints "corvane: message" on standard error and answers code.
int Fail(int code, const std::string& message);

// Whether the file can be read to its end; false with "cannot read PATH:
// the cause" otherwise.  (The library reads a file it cannot read as an
// empty one, as the format says; a host must not show that as the file.)
bool CheckReadable(const std::string& path, std::string& error);
// The same for a folder: whether it can be listed.
bool CheckListable(const std::string& path, std::string& error);

}  // namespace corvane::cli
