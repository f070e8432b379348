#pragma once
// Works found by code many at a time. A lookup in the project's map of a
// large project waits for two or three cache misses; a walk that needs many
// of them, and whose next steps do not depend on what they find, collects
// the codes first and looks them all up in one go, so that the misses of
// several lookups overlap. Each answer is what CBaseProject::FindWork gives
// for that code, handed out in the order the codes were collected.

#include <cstddef>

#include "model/BaseProject.h"

namespace WorkLookups {

// found(i, work) for i = 0 .. count - 1, work as FindWork(codeAt(i)) gives
// it (null for a code the project does not know). codeAt(i) may be asked for
// more than once and must name text that stays put during the call.
template <class CodeAt, class Found>
void FindEach(const CBaseProject& project, std::size_t count, CodeAt&& codeAt, Found&& found)
{
    project.m_mapWorks.LookupEach(
        count, [&](std::size_t i) -> const CString& { return codeAt(i); },
        [&](std::size_t i, CObject* value) { found(i, static_cast<CWork*>(value)); });
}

} // namespace WorkLookups
