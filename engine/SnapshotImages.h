#pragma once
// The plain values of the network and work records as rows of 32-bit
// words, and the rest of them as packed bytes. Undo snapshots keep the rows
// of every record and note only the words an edit changed; texts and lists,
// which edits rarely touch, stay in one packed body for as long as they are
// the same.
//
// A row holds every member a record's copy carries besides texts and lists:
// numbers, flags, dates and spans to the bit (a date or span as its day
// number's eight bytes and its status). The owner project, node and line
// pointers and the drawing caches are not part of a copy and not of a row.

#include <cstddef>
#include <cstdint>
#include <string>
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

// The rest of a copy, the texts and lists of a work or an arrow (its
// body), as bytes that later snapshots compare with one memcmp and that give
// back what a copy holds (the relations' work pointers are resolved by code
// in every copy). False, with `bytes` left unspecified, for a record only a
// whole copy keeps: a sub-project work, a work with resource records, an
// arrow of another kind, or a list holding a record of another class.
bool EncodeWorkBody(const CWork& work, std::string& bytes);
// Sets the texts and lists of a work from bytes made by EncodeWorkBody.
void DecodeWorkBody(const char* bytes, std::size_t size, CWork& work);
bool EncodeLineBody(const CLine& line, std::string& bytes);
// A new work arrow or dummy of the body's kind, with its texts and lists.
CLine* DecodeLine(const char* bytes, std::size_t size);

// Sets the members no copy carries (the line lists of a node, the node
// pointers of an arrow, the drawing caches of a work and the works its
// relations point at) to what a new record holds, so that a record whose
// row and body match a snapshot's stands as a rebuilt one would. The owner
// project is left to the caller.
void ForgetUncopied(CNode& node);
void ForgetUncopied(CLine& line);
void ForgetUncopied(CWork& work);

// Everything of the base part besides works, lines and nodes (version, next
// work code, calendars, codes, plan information, both labour lists), the
// calendars visited in the live project's map order, which `calendarOrder`
// holds for the copy.
bool SameOtherParts(const CBaseProject& live, const CBaseProject& copy, const std::vector<CString>& calendarOrder);

} // namespace SnapshotImages
