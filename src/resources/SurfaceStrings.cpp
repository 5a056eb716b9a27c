// Headings of the list view of a surface's cells (English in every
// language: the other tables have no text of their own for them).
#include "system/Resources.h"

namespace corvane {
namespace {

const StringResource kStrings[] = {
    {58, LANG_ENGLISH_US, "Cell"},
    {59, LANG_ENGLISH_US, "Label"},
};

const StringTableRegistration kRegistration(kStrings, sizeof kStrings / sizeof kStrings[0]);

}  // namespace
}  // namespace corvane
