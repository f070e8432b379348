#pragma once
// The search behind the loop test of relation edits and the reachability
// test of work deletion: does a work of a given code follow a work through
// successor relations? Each work is entered at most once, so a dense network
// (where the number of paths grows exponentially) costs one visit per work.

#include <vector>

#include "model/Work.h"
#include "platform/core/String.h"

namespace RelationSearch {

// TRUE when a successor relation of pFrom, or of any work reached through
// successor relations from it, names strCode; pFrom itself does not count.
// Relations whose work is unknown are matched by code but not followed.
// pVisits, when given, is increased by the number of works entered.
bool ReachesCode(const CWork* pFrom, const CString& strCode, long* pVisits = nullptr);

// ReachesCode for several codes from one search: element i answers for
// codes[i]. The search stops once every code was found.
std::vector<bool> ReachesCodes(const CWork* pFrom, const std::vector<CString>& codes, long* pVisits = nullptr);

} // namespace RelationSearch
