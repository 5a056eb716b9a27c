// Problems of the desktop that the library meets while it plays (a message
// without a meaning on this desktop, a window that could not be brought to
// the front, no display at all): each is reported here, never dropped
// silently.  By default a report is one line on standard error, where a
// host's log (a terminal, the journal of a user service) keeps it; a host or
// a test may send the reports elsewhere.
#pragma once

#include <functional>
#include <string>

namespace corvane {

// Reports one problem (a sentence without a line break).
void ReportDesktopProblem(const std::string& message);

// Sends the reports to sink from now on (null: back to standard error), and
// answers the previous sink.  The sink may be called from any thread, one
// call at a time.
using DesktopProblemSink = std::function<void(const std::string& message)>;
DesktopProblemSink SetDesktopProblemSink(DesktopProblemSink sink);

}  // namespace corvane
