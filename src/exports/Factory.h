// The container factory behind ACTCreateContainer.
#pragma once

#include "container/Container.h"

namespace corvane {

// The codes are the public header's CORVANE_TYPE_*; any other code makes a
// surface.  Null when memory runs out.
CContainer* CreateContainer(unsigned long type);

}  // namespace corvane
