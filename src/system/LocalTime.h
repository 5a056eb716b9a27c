// A local date and time written as text (a dry run's fixed time), as a
// SYSTEMTIME record.
#pragma once

#include "system/Desktop.h"

namespace corvane {

// Parses "YYYY-MM-DD HH:MM:SS" (the day of the week is computed); false for
// any other text or a date that does not exist.
bool ParseLocalTime(const char* text, SYSTEMTIME& time);

}  // namespace corvane
