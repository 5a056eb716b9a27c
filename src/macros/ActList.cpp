/*
 * Copies carry the change counter and key number. The destructor waits for playback to end, and
 * the registry key is the tablet driver's for m_nFKeyID, with create reduced to 0 or 1.
 */
#include "macros/ActList.h"

#include <new>

#include "system/TabletDriver.h"

namespace corvane {

CActList::CActList() = default;

CActList::CActList(const CActList& source)
    : CMacroAction(source), m_nModified(source.m_nModified), m_nFKeyID(source.m_nFKeyID) {}

CActList::~CActList() { WaitUntilIdle(); }

CContainer* CActList::Clone() { return new (std::nothrow) CActList(*this); }

HKEY CActList::OpenRegistryKey(int create) { return GetFunctionKeyRegistryKey(m_nFKeyID, create != 0 ? 1 : 0); }

}  // namespace corvane
