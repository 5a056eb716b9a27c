// A container handle as the exported functions hand it out and take it: the
// library's container behind the host's opaque pointer.  For the exports, and
// for programs linked with the library's own code that look into a container
// they made through them.
#pragma once

#include "container/Container.h"

namespace corvane {

inline CContainer* ContainerFromHandle(void* handle) { return static_cast<CContainer*>(handle); }

}  // namespace corvane
