#pragma once
// The plain values of the network and work records as rows of 32-bit
// words, and comparisons of what the rows leave out. Undo snapshots keep
// the rows of every record and note only the words an edit changed; texts
// and lists, which edits rarely touch, stay in one shared copy of the record
// (its body) for as long as they are the same.
//
// A row holds every member a record's copy carries besides texts and lists:
// numbers, flags, dates and spans to the bit (a date or span as its day
// number's eight bytes and its status). The owner project, node and line
// pointers and the drawing caches are not part of a copy and not of a row.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/String.h"

class CBaseProject;
class CLine;
class CNode;
class CWork;

namespace SnapshotImages {

using Word = std::uint32_t;

std::size_t NodeWords();
std::size_t LineWords();
std::size_t WorkWords();

// Write fills exactly that many words; Read sets the members back.
void WriteNode(const CNode& node, Word* row);
void ReadNode(const Word* row, CNode& node);
// Both kinds of arrow: the words of the other kind stay zero.
void WriteLine(const CLine& line, Word* row);
void ReadLine(const Word* row, CLine& line);
void WriteWork(const CWork& work, Word* row);
void ReadWork(const Word* row, CWork& work);

// The rest of a copy: same class and the same texts and lists (relations
// position by position with their work codes; the relations' work pointers
// are resolved by code in every copy). A sub-project work and a work with
// resource records never count as the same, so they are copied every time.
bool SameLineBody(const CLine& a, const CLine& b);
bool SameWorkBody(const CWork& a, const CWork& b);

// Everything of the base part besides works, lines and nodes (version, next
// work code, calendars, codes, plan information, both labour lists), the
// calendars visited in the live project's map order, which `calendarOrder`
// holds for the copy.
bool SameOtherParts(const CBaseProject& live, const CBaseProject& copy, const std::vector<CString>& calendarOrder);

} // namespace SnapshotImages
