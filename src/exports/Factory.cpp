/*
 * Maps a public type code to a new container of that kind. It uses nothrow new, so running out of
 * memory gives null rather than an exception; the caller owns the result until ACTDeleteContainer.
 */
#include "exports/Factory.h"

#include <new>

#include "corvane/Corvane.h"
#include "macros/MacroAction.h"
#include "surface/Surface.h"
#include "surface/Template.h"
#include "surface/TemplateCollect.h"

namespace corvane {

CContainer* CreateContainer(unsigned long type) {
  switch (type) {
    case CORVANE_TYPE_MACRO:
      return new (std::nothrow) CMacroAction;
    case CORVANE_TYPE_TEMPLATE:
      return new (std::nothrow) CTemplate;
    case CORVANE_TYPE_TEMPLATE_COLLECTION:
      return new (std::nothrow) CTemplateCollect;
    case CORVANE_TYPE_SURFACE:
    default:  // any other code: a surface
      return new (std::nothrow) CSurface;
  }
}

}  // namespace corvane
