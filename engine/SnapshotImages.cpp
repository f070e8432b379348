/*
 * Turns nodes, arrows and works into rows of 32-bit words plus packed bodies of texts and lists,
 * and back again. One field visitor per record type drives a counter, a writer and a reader, so
 * the size, writing and reading of a row share one layout. Bodies have no such common visitor: the
 * encoders and decoders must name the same parts in the same order by hand. To rebuild an arrow,
 * DecodeLine comes first, because the body alone tells its kind, and ReadLine then fills in the
 * row. ForgetUncopied resets links and caches, and SameOtherParts compares the project data that
 * has neither row nor body.
 */
#include "engine/SnapshotImages.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "model/BaseProject.h"
#include "model/CalendarData.h"
#include "model/Code.h"
#include "model/CodeValue.h"
#include "model/LabourResLine.h"
#include "model/Line.h"
#include "model/Node.h"
#include "model/RelatLine.h"
#include "model/RelatRec.h"
#include "model/SpacialDay.h"
#include "model/Work.h"
#include "model/WorkExtraList.h"
#include "model/WorkLine.h"

// A member added to one of these records must be added to its row or its
// body comparison below (and to its copy); the sizes make the build say so.
#if defined(__x86_64__) && defined(__GLIBCXX__)
static_assert(sizeof(CNode) == 176, "add the new member of CNode to its row");
static_assert(sizeof(CLine) == 88, "add the new member of CLine to its row");
static_assert(sizeof(CWorkLine) == 184, "add the new member of CWorkLine to its row or body");
static_assert(sizeof(CRelatLine) == 144, "add the new member of CRelatLine to its row or body");
static_assert(sizeof(CWork) == 1120, "add the new member of CWork to its row or body");
static_assert(sizeof(CPreRelat) == 80 && sizeof(CPosRelat) == 88 && sizeof(CSplitRec) == 80 &&
                  sizeof(CWorkCode) == 80 && sizeof(CRelatRec) == 80,
              "add the new member of the work's or the dummy's list records to its body comparison");
static_assert(sizeof(CPlanInfo) == 440 && sizeof(CCalendarData) == 312 && sizeof(CLabourResLine) == 56 &&
                  sizeof(CCode) == 112 && sizeof(CCodeValue) == 88 && sizeof(CSpacialDay) == 40,
              "add the new member to SameOtherParts");
static_assert(sizeof(CWorkExtraList) == 56, "reset the new member of CWorkExtraList in ForgetUncopied");
#endif

namespace SnapshotImages {
namespace {

// Copies members into words.
struct RowWriter {
    // Moves past each word written, so the caller must supply a row with room for the full count
    // that RowCounter gives for the same visitor.
    Word* at;
    void operator()(int value) { *at++ = static_cast<Word>(value); }
    void operator()(DWORD value) { *at++ = value; }
    // Copies the float's bits instead of converting its value: 1.5f must come back as 1.5f, not as
    // the integer 1.
    void operator()(float value) { std::memcpy(at++, &value, sizeof(Word)); }
    // Takes three words: two for the eight bytes of the day number, one for the status.
    // RowReader::Day and the 3 in RowCounter depend on this split.
    void Day(double value, int status)
    {
        // A row is aligned for 32-bit words only, so the double is copied bytewise and not stored
        // through a double pointer.
        std::memcpy(at, &value, sizeof(double));
        at += 2;
        *at++ = static_cast<Word>(status);
    }
    void operator()(const COleDateTime& value) { Day(static_cast<DATE>(value), value.GetStatus()); }
    void operator()(const COleDateTimeSpan& value) { Day(value.GetTotalDays(), value.GetStatus()); }
};

// Sets members from words.
struct RowReader {
    const Word* at;
    void operator()(int& value) { value = static_cast<int>(*at++); }
    void operator()(DWORD& value) { value = *at++; }
    void operator()(float& value) { std::memcpy(&value, at++, sizeof(Word)); }
    // Returns the day number and hands the status out separately, since the date and the span each
    // cast it to an enum of their own.
    double Day(int& status)
    {
        double value = 0.0;
        std::memcpy(&value, at, sizeof(double));
        at += 2;
        status = static_cast<int>(*at++);
        return value;
    }
    void operator()(COleDateTime& value)
    {
        int status = 0;
        value = COleDateTime(Day(status));
        // The constructor is given the day number alone, so the saved status has to be set after
        // it; otherwise an invalid or null date could come back with another status.
        value.SetStatus(static_cast<COleDateTime::DateTimeStatus>(status));
    }
    void operator()(COleDateTimeSpan& value)
    {
        int status = 0;
        value = COleDateTimeSpan(Day(status));
        // Set after construction for the same reason as with a date: the day count alone does not
        // tell the status.
        value.SetStatus(static_cast<COleDateTimeSpan::DateTimeSpanStatus>(status));
    }
};

// Counts words.
struct RowCounter {
    // Adds one for a number or flag and three for a date or span. These must match how far
    // RowWriter and RowReader advance for the same types, or later members would be read from the
    // wrong words.
    std::size_t words = 0;
    void operator()(int) { ++words; }
    void operator()(DWORD) { ++words; }
    void operator()(float) { ++words; }
    void operator()(const COleDateTime&) { words += 3; }
    void operator()(const COleDateTimeSpan&) { words += 3; }
};

// Each visits the members in one fixed order; Node is CNode or const CNode
// and so on.
template <class Node, class Visit>
void NodeFields(Node& n, Visit& v)
{
    // Thirteen single words and two dates make 13 + 2 * 3 = 19 words. A member added here is
    // counted, written and read without further changes, because the three visitors all come
    // through this function.
    v(n.m_nVersion);
    v(n.m_bCritical);
    v(n.m_bPlaced);
    v(n.m_bDeleted);
    v(n.m_nOrdinal);
    v(n.m_nId);
    v(n.m_dtEvent);
    v(n.m_dtSecond);
    v(n.m_nX);
    v(n.m_nLevel);
    v(n.m_nRow);
    v(n.m_nY);
    v(n.m_nStaggerSlot);
    v(n.m_nSpare);
    v(n.m_bMergeable);
}

// The part both kinds of arrow share, nine single words at the start of the row. The end nodes
// appear as ids, not as pointers.
template <class Line, class Visit>
void LineFields(Line& l, Visit& v)
{
    v(l.m_nVersion);
    v(l.m_nRow);
    v(l.m_bDeleted);
    v(l.m_nY);
    v(l.m_bPlaced);
    v(l.m_nId);
    v(l.m_nFromId);
    v(l.m_nToId);
    v(l.m_nSpare);
}

// Follows the shared nine words in an arrow's row. The work code is a text and therefore travels
// in the body.
template <class WorkLine, class Visit>
void WorkLineFields(WorkLine& l, Visit& v)
{
    v(l.m_nWorkLineVersion);
    v(l.m_bCritical);
    v(l.m_dtEarlyFinish);
    v(l.m_dtEarlyStart);
    // Each element goes through the visitor by reference, as the reader has to assign to it; a
    // copy would leave the array unchanged.
    for (auto& word : l.m_nReservedRect)
        v(word);
    v(l.m_nReservedWord);
}

// The last part of an arrow's row: two single words and a span, five words in all. The list of
// records is kept in the body.
template <class RelatLine, class Visit>
void RelatLineFields(RelatLine& l, Visit& v)
{
    v(l.m_nRelatLineVersion);
    v(l.m_nType);
    v(l.m_spanLag);
}

// Eleven words of the work itself are followed by fifty of its time data, 61 together. The codes,
// the unit, the information texts and the lists belong to EncodeWorkBody.
template <class Work, class Visit>
void WorkFields(Work& w, Visit& v)
{
    v(w.m_nVersion);
    v(w.m_nType);
    v(w.m_nCritical);
    v(w.m_nQuantityRate);
    v(w.m_fCompletedQuantity);
    v(w.m_fQuantity);
    v(w.m_fContractAmount);
    v(w.m_fActualAmount);
    v(w.m_nLabour);
    v(w.m_nLineIndex);
    v(w.m_nReserved);
    // Const when Work is const CWork, so the same line serves both writing and reading.
    auto& t = w.m_time;
    v(t.m_nVersion);
    v(t.m_dtEarlyStart);
    v(t.m_dtEarlyFinish);
    v(t.m_dtLateStart);
    v(t.m_dtLateFinish);
    v(t.m_dtPlanStart);
    v(t.m_dtPlanFinish);
    v(t.m_spanTotalFloat);
    v(t.m_spanFreeFloat);
    v(t.m_spanPlanDuration);
    v(t.m_spanActualDuration);
    v(t.m_nStartLevel);
    v(t.m_nEndLevel);
    v(t.m_nLevelSpan);
    v(t.m_nConstraintType);
    v(t.m_dtConstraint);
    v(t.m_bFinished);
    v(t.m_bStarted);
    v(t.m_spanRemaining);
    v(t.m_dtActualStart);
    v(t.m_dtActualFinish);
    v(t.m_nPercentComplete);
}

// The kind a copy gives the arrow: the class itself is checked first, as
// it almost always is one of the two.
bool IsWorkLine(const CLine& line)
{
    const CRuntimeClass* kind = line.GetRuntimeClass();
    // The slower IsKindOf search runs only for a class that is neither of the two, such as one
    // derived from CWorkLine. A plain CRelatLine is turned down after two pointer comparisons.
    return kind == RUNTIME_CLASS(CWorkLine) || (kind != RUNTIME_CLASS(CRelatLine) && line.IsKindOf(RUNTIME_CLASS(CWorkLine)));
}

// Mirror of IsWorkLine, with the same shortcut. A class derived from CRelatLine also counts here,
// so its row carries the dummy's words although EncodeLineBody refuses it a body.
bool IsRelatLine(const CLine& line)
{
    const CRuntimeClass* kind = line.GetRuntimeClass();
    return kind == RUNTIME_CLASS(CRelatLine) || (kind != RUNTIME_CLASS(CWorkLine) && line.IsKindOf(RUNTIME_CLASS(CRelatLine)));
}

// The width of the work arrow's part of a row. WriteLine and ReadLine skip this many words for
// another kind of arrow, which keeps the dummy's words at one fixed place.
std::size_t CWorkLineWords()
{
    static const std::size_t words = [] {
        RowCounter counter;
        const CWorkLine line;
        WorkLineFields(line, counter);
        return counter.words;
    }();
    return words;
}

// Compares bytes, not values: 0.0 and -0.0 differ, while a NaN equals one with the same bits. That
// suits the question of whether a stored copy is identical. T must have no padding, whose bytes
// could differ between equal values.
template <class T>
bool Bits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Compares the raw day number and the status, so two invalid dates with different day numbers are
// not the same.
bool Same(const COleDateTime& a, const COleDateTime& b)
{
    const DATE x = a;
    const DATE y = b;
    return Bits(x, y) && a.GetStatus() == b.GetStatus();
}

// The lengths are compared first, which keeps memcmp within both buffers. Characters after an
// embedded null count too.
bool Same(const CString& a, const CString& b)
{
    return a.GetLength() == b.GetLength() &&
           std::memcmp(a.GetString(), b.GetString(), static_cast<std::size_t>(a.GetLength())) == 0;
}

bool Same(const COleDateTimeSpan& a, const COleDateTimeSpan& b)
{
    const double x = a.GetTotalDays();
    const double y = b.GetTotalDays();
    return Bits(x, y) && a.GetStatus() == b.GetStatus();
}

// Position by position, each element of the same class.
template <class T, class Compare>
bool SameList(const COwnedArray<T>& a, const COwnedArray<T>& b, Compare&& same)
{
    // Order matters: the same elements in another sequence make the lists different.
    const INT_PTR count = a.GetSize();
    if (count != b.GetSize())
        return false;
    for (INT_PTR i = 0; i < count; ++i) {
        const T* x = a.GetAt(i);
        const T* y = b.GetAt(i);
        // Two nulls at one position match; a null against an element does not. This test also
        // guards the dereferences in the next branch.
        if (x == nullptr || y == nullptr) {
            if (x != y)
                return false;
        } else if (x->GetRuntimeClass() != y->GetRuntimeClass() || !same(*x, *y)) {
            return false;
        }
    }
    return true;
}

// The hour flags and week patterns are compared as whole blocks of memory, the special days
// position by position. The same days listed in another order therefore count as a change.
bool SameCalendar(const CCalendarData& a, const CCalendarData& b)
{
    return a.m_nVersion == b.m_nVersion && a.m_nUnitMode == b.m_nUnitMode && Same(a.m_strCode, b.m_strCode) &&
           Same(a.m_strName, b.m_strName) && Same(a.m_dtRangeStart, b.m_dtRangeStart) &&
           Same(a.m_spanRange, b.m_spanRange) && Same(a.m_dtUnnamed, b.m_dtUnnamed) &&
           Bits(a.m_nHourFlags, b.m_nHourFlags) && Bits(a.m_nWeekPatterns, b.m_nWeekPatterns) &&
           SameList(a.m_arrSpecialDays, b.m_arrSpecialDays, [](const CSpacialDay& x, const CSpacialDay& y) {
               return x.m_nVersion == y.m_nVersion && Same(x.m_date, y.m_date) && x.m_bWorking == y.m_bWorking;
           });
}

// Takes in the code's own texts and then its values in list order, each with its own order number
// as well.
bool SameCode(const CCode& a, const CCode& b)
{
    return a.m_nVersion == b.m_nVersion && Same(a.m_strName, b.m_strName) &&
           Same(a.m_strDescription, b.m_strDescription) &&
           SameList(a.m_arrValues, b.m_arrValues, [](const CCodeValue& x, const CCodeValue& y) {
               return x.m_nVersion == y.m_nVersion && Same(x.m_strValueCode, y.m_strValueCode) &&
                      x.m_nOrder == y.m_nOrder && Same(x.m_strDescription, y.m_strDescription);
           });
}

bool SameLabourLine(const CLabourResLine& a, const CLabourResLine& b)
{
    return a.m_nVersion == b.m_nVersion && Same(a.m_dtEnd, b.m_dtEnd) && Same(a.m_dtStart, b.m_dtStart) &&
           a.m_nAmount == b.m_nAmount;
}

// Plan information has no row and no body, so a member missing from this chain would let a change
// to it pass as no change.
bool SamePlanInfo(const CPlanInfo& a, const CPlanInfo& b)
{
    return a.m_nVersion == b.m_nVersion && a.m_nTimeUnit == b.m_nTimeUnit && a.m_nCodeStep == b.m_nCodeStep &&
           Same(a.m_strCodePrefix, b.m_strCodePrefix) && a.m_nLevelCount == b.m_nLevelCount &&
           a.m_nEndLevel == b.m_nEndLevel && a.m_nUnnamed == b.m_nUnnamed &&
           Same(a.m_strProjectName, b.m_strProjectName) && Same(a.m_strExtra1, b.m_strExtra1) &&
           Same(a.m_dtPlanStart, b.m_dtPlanStart) && Same(a.m_dtPlanEnd, b.m_dtPlanEnd) &&
           Same(a.m_spanDuration, b.m_spanDuration) && Same(a.m_strExtra2, b.m_strExtra2) &&
           Same(a.m_strConstructionUnit, b.m_strConstructionUnit) && Same(a.m_strDesignUnit, b.m_strDesignUnit) &&
           Same(a.m_strOwnerUnit, b.m_strOwnerUnit) && Same(a.m_strSupervisionUnit, b.m_strSupervisionUnit) &&
           Same(a.m_strExtra3, b.m_strExtra3) && Same(a.m_strBrief, b.m_strBrief) && Same(a.m_strExtra4, b.m_strExtra4);
}

// One record in any of the three lists is enough. A body has no place for these records, so
// EncodeWorkBody turns such a work down.
bool HasResources(const CWork& work)
{
    const CWorkResource& r = work.m_resource;
    return r.m_arrBudget.GetSize() != 0 || r.m_arrPlanned.GetSize() != 0 || r.m_arrActual.GetSize() != 0;
}

// The texts of a work's information, in one fixed order.
template <class Info>
auto InfoTexts(Info& i)
{
    // Gives pointers to const texts for the encoder and to writable ones for the decoder. Both
    // loop over this array, so a text added here enters the body and comes back without touching
    // either loop.
    return std::array{&i.m_strName,      &i.m_strForeignName, &i.m_strUnnamed,
                      &i.m_strFlowSection, &i.m_strElevation, &i.m_strStartAxis,
                      &i.m_strEndAxis,   &i.m_strCategory,    &i.m_strImageProgress};
}

// Whether every element is there and of exactly that class: only then does
// a body give back what a copy, which copies elements as that class, holds.
template <class T>
bool OfClass(const COwnedArray<T>& list, const CRuntimeClass* kind)
{
    // Demands the exact class, not a derived one, because the decoders create the base record with
    // new and would lose whatever a derived one adds. An empty list passes.
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const T* element = list.GetAt(i);
        if (element == nullptr || element->GetRuntimeClass() != kind)
            return false;
    }
    return true;
}

// The first word of a line's body: which kind of arrow it is.
constexpr DWORD kLineOfWork = 1;
// Only compared on writing: DecodeLine takes a first word other than kLineOfWork to mean a dummy,
// so a third kind would need a test of its own there.
constexpr DWORD kDummyLine = 2;

// Appends words and texts to a body.
struct BodyWriter {
    std::string& bytes;
    // Appends four bytes in the machine's own order. Signed members are cast on the way in and
    // back on the way out, so -1 is stored as 0xFFFFFFFF and returns as -1.
    void Number(DWORD value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void Count(INT_PTR count) { Number(static_cast<DWORD>(count)); }
    void Day(double value, int status)
    {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        Number(static_cast<DWORD>(status));
    }
    // The length goes first, so "AB" takes 4 + 2 = 6 bytes. Without it the neighbouring texts "A",
    // "BC" and "AB", "C" would give equal bytes and a comparison of bodies would miss the change.
    void Text(const CString& text)
    {
        Count(text.GetLength());
        bytes.append(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    }
};

// Reads them back in the same order; bodies are the snapshots' own, so
// they are whole.
struct BodyReader {
    const char* at;
    const char* end;
    DWORD Number()
    {
        DWORD value = 0;
        // Texts of any length stand before a number, so it may start at an odd address; copying
        // the bytes avoids an unaligned read.
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    }
    double Day(int& status)
    {
        double value = 0.0;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        status = static_cast<int>(Number());
        return value;
    }
    COleDateTime Date()
    {
        int status = 0;
        COleDateTime value(Day(status));
        value.SetStatus(static_cast<COleDateTime::DateTimeStatus>(status));
        return value;
    }
    COleDateTimeSpan Span()
    {
        int status = 0;
        COleDateTimeSpan value(Day(status));
        value.SetStatus(static_cast<COleDateTimeSpan::DateTimeSpanStatus>(status));
        return value;
    }
    CString Text()
    {
        const int length = static_cast<int>(Number());
        // Built from pointer and length, since the text has no terminating null in the body and
        // the next item follows at once.
        CString text(at, length);
        at += length;
        return text;
    }
};

} // namespace

// Counts on a default-constructed node the first time and keeps the result. This works because the
// width depends on the members' types, not on their values.
std::size_t NodeWords()
{
    static const std::size_t words = [] {
        RowCounter counter;
        const CNode node;
        NodeFields(node, counter);
        return counter.words;
    }();
    return words;
}

// Room for both kinds at once: the nine shared words, the work arrow's part and the dummy's five.
// One width lets rows of mixed arrows be stored side by side.
std::size_t LineWords()
{
    static const std::size_t words = [] {
        RowCounter counter;
        const CWorkLine workLine;
        const CRelatLine relatLine;
        LineFields(workLine, counter);
        WorkLineFields(workLine, counter);
        RelatLineFields(relatLine, counter);
        return counter.words;
    }();
    return words;
}

std::size_t WorkWords()
{
    static const std::size_t words = [] {
        RowCounter counter;
        const CWork work;
        WorkFields(work, counter);
        return counter.words;
    }();
    return words;
}

// The row must have room for NodeWords() words; the writer does not check it.
void WriteNode(const CNode& node, Word* row)
{
    RowWriter writer{row};
    NodeFields(node, writer);
}

void ReadNode(const Word* row, CNode& node)
{
    RowReader reader{row};
    NodeFields(node, reader);
}

void WriteLine(const CLine& line, Word* row)
{
    // Clears the part of the other kind, which the code below skips. Leftover values there would
    // make rows of an unchanged arrow differ.
    std::memset(row, 0, LineWords() * sizeof(Word));
    RowWriter writer{row};
    LineFields(line, writer);
    if (IsWorkLine(line))
        WorkLineFields(static_cast<const CWorkLine&>(line), writer);
    else
        writer.at += CWorkLineWords();
    // Needs the writer to stand just behind the work arrow's part, which both branches above
    // ensure.
    if (IsRelatLine(line))
        RelatLineFields(static_cast<const CRelatLine&>(line), writer);
}

// The row does not say which kind it came from, so the arrow passed in must already be of the
// right class; a work arrow given a dummy's row would read zeros for its own members.
void ReadLine(const Word* row, CLine& line)
{
    RowReader reader{row};
    LineFields(line, reader);
    if (IsWorkLine(line))
        WorkLineFields(static_cast<CWorkLine&>(line), reader);
    else
        reader.at += CWorkLineWords();
    if (IsRelatLine(line))
        RelatLineFields(static_cast<CRelatLine&>(line), reader);
}

// Writes numbers, flags, dates and spans only. A change to a text or list leaves the row the same
// and shows up in the body instead.
void WriteWork(const CWork& work, Word* row)
{
    RowWriter writer{row};
    WorkFields(work, writer);
}

void ReadWork(const Word* row, CWork& work)
{
    RowReader reader{row};
    WorkFields(work, reader);
}

bool EncodeWorkBody(const CWork& work, std::string& bytes)
{
    bytes.clear();
    // Checked before anything is written: a work of a derived class, one with resource records or
    // one with a foreign list element cannot be rebuilt from a body. The list checks also rule out
    // null elements, which the loops below dereference.
    if (work.GetRuntimeClass() != RUNTIME_CLASS(CWork) || HasResources(work) ||
        !OfClass(work.m_arrPredecessors, RUNTIME_CLASS(CPreRelat)) ||
        !OfClass(work.m_arrSuccessors, RUNTIME_CLASS(CPosRelat)) ||
        !OfClass(work.m_arrWorkCodes, RUNTIME_CLASS(CWorkCode)) || !OfClass(work.m_arrSplits, RUNTIME_CLASS(CSplitRec)))
        return false;
    BodyWriter out{bytes};
    out.Text(work.m_strCode);
    out.Text(work.m_strCalendarCode);
    out.Text(work.m_strQuantityUnit);
    // The version is all there is to keep of the resources, as HasResources has already found
    // their three lists empty.
    out.Number(work.m_resource.m_nVersion);
    const CWorkInfo& info = work.m_info;
    out.Number(info.m_nVersion);
    for (const CString* text : InfoTexts(info))
        out.Text(*text);
    // Each list is preceded by its count, which tells the decoder how many records to read. The
    // records' work pointers are left out: an address says nothing about content and would upset
    // the comparison of equal bodies.
    out.Count(work.m_arrPredecessors.GetSize());
    for (INT_PTR i = 0; i < work.m_arrPredecessors.GetSize(); ++i) {
        const CPreRelat& r = *work.m_arrPredecessors.GetAt(i);
        out.Number(r.m_nVersion);
        out.Number(static_cast<DWORD>(r.m_nType));
        out.Day(r.m_spanLag.GetTotalDays(), r.m_spanLag.GetStatus());
        out.Text(r.m_strWorkCode);
    }
    out.Count(work.m_arrSuccessors.GetSize());
    for (INT_PTR i = 0; i < work.m_arrSuccessors.GetSize(); ++i) {
        const CPosRelat& r = *work.m_arrSuccessors.GetAt(i);
        out.Number(r.m_nVersion);
        out.Number(static_cast<DWORD>(r.m_nType));
        out.Day(r.m_spanLag.GetTotalDays(), r.m_spanLag.GetStatus());
        out.Text(r.m_strWorkCode);
        // Successors carry this one member more than predecessors, so the two loops cannot share a
        // reading loop unchanged.
        out.Number(static_cast<DWORD>(r.m_nRelatLineIndex));
    }
    out.Count(work.m_arrWorkCodes.GetSize());
    for (INT_PTR i = 0; i < work.m_arrWorkCodes.GetSize(); ++i) {
        const CWorkCode& c = *work.m_arrWorkCodes.GetAt(i);
        out.Number(c.m_nVersion);
        out.Text(c.m_strCodeName);
        out.Text(c.m_strValue);
    }
    out.Count(work.m_arrSplits.GetSize());
    for (INT_PTR i = 0; i < work.m_arrSplits.GetSize(); ++i) {
        const CSplitRec& split = *work.m_arrSplits.GetAt(i);
        out.Number(split.m_nVersion);
        out.Day(static_cast<DATE>(split.m_dtStart), split.m_dtStart.GetStatus());
        out.Day(split.m_spanLength.GetTotalDays(), split.m_spanLength.GetStatus());
        out.Text(split.m_strReason);
    }
    out.Count(work.m_listRemarks.GetCount());
    POSITION pos = work.m_listRemarks.GetHeadPosition();
    while (pos != nullptr)
        out.Text(work.m_listRemarks.GetNext(pos));
    return true;
}

// Replaces what the work held, reading in exactly the order of EncodeWorkBody; one item out of
// step would shift all that follow. The row's members and the three resource lists are not
// touched.
void DecodeWorkBody(const char* bytes, std::size_t size, CWork& work)
{
    BodyReader in{bytes, bytes + size};
    work.m_strCode = in.Text();
    work.m_strCalendarCode = in.Text();
    work.m_strQuantityUnit = in.Text();
    work.m_resource.m_nVersion = in.Number();
    CWorkInfo& info = work.m_info;
    info.m_nVersion = in.Number();
    for (CString* text : InfoTexts(info))
        *text = in.Text();
    // The old records go first, since Add appends and would otherwise leave them in front of the
    // decoded ones.
    work.m_arrPredecessors.DeleteAll();
    const std::size_t predecessors = in.Number();
    // Size zero with the count as the growth step: under MFC's array rules the first Add then
    // makes room for the whole list, instead of growing it bit by bit.
    work.m_arrPredecessors.SetSize(0, static_cast<INT_PTR>(predecessors));
    for (std::size_t i = 0; i < predecessors; ++i) {
        auto* r = new CPreRelat;
        // Added before it is filled, so the list already holds the record if reading one of its
        // texts throws.
        work.m_arrPredecessors.Add(r);
        r->m_nVersion = in.Number();
        r->m_nType = static_cast<int>(in.Number());
        r->m_spanLag = in.Span();
        r->m_strWorkCode = in.Text();
    }
    work.m_arrSuccessors.DeleteAll();
    const std::size_t successors = in.Number();
    work.m_arrSuccessors.SetSize(0, static_cast<INT_PTR>(successors));
    for (std::size_t i = 0; i < successors; ++i) {
        auto* r = new CPosRelat;
        work.m_arrSuccessors.Add(r);
        r->m_nVersion = in.Number();
        r->m_nType = static_cast<int>(in.Number());
        r->m_spanLag = in.Span();
        r->m_strWorkCode = in.Text();
        r->m_nRelatLineIndex = static_cast<int>(in.Number());
    }
    work.m_arrWorkCodes.DeleteAll();
    const std::size_t codes = in.Number();
    work.m_arrWorkCodes.SetSize(0, static_cast<INT_PTR>(codes));
    for (std::size_t i = 0; i < codes; ++i) {
        auto* c = new CWorkCode;
        work.m_arrWorkCodes.Add(c);
        c->m_nVersion = in.Number();
        c->m_strCodeName = in.Text();
        c->m_strValue = in.Text();
    }
    work.m_arrSplits.DeleteAll();
    const std::size_t splits = in.Number();
    work.m_arrSplits.SetSize(0, static_cast<INT_PTR>(splits));
    for (std::size_t i = 0; i < splits; ++i) {
        auto* split = new CSplitRec;
        work.m_arrSplits.Add(split);
        split->m_nVersion = in.Number();
        split->m_dtStart = in.Date();
        split->m_spanLength = in.Span();
        split->m_strReason = in.Text();
    }
    // Remarks are strings held by value, so there are no separate records to delete here.
    work.m_listRemarks.RemoveAll();
    const std::size_t remarks = in.Number();
    for (std::size_t i = 0; i < remarks; ++i)
        work.m_listRemarks.AddTail(in.Text());
}

// Starts with the kind, so a work arrow and a dummy never have equal bodies. For a work arrow the
// only other item is its work code.
bool EncodeLineBody(const CLine& line, std::string& bytes)
{
    bytes.clear();
    BodyWriter out{bytes};
    const CRuntimeClass* kind = line.GetRuntimeClass();
    if (kind == RUNTIME_CLASS(CWorkLine)) {
        out.Number(kLineOfWork);
        out.Text(static_cast<const CWorkLine&>(line).m_strWorkCode);
        return true;
    }
    // An exact comparison, unlike IsRelatLine: a class derived from either kind is refused,
    // because DecodeLine could only give back the plain one.
    if (kind != RUNTIME_CLASS(CRelatLine))
        return false;
    const CRelatRecArray& records = static_cast<const CRelatLine&>(line).m_arrRecords;
    if (!OfClass(records, RUNTIME_CLASS(CRelatRec)))
        return false;
    out.Number(kDummyLine);
    out.Count(records.GetSize());
    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        const CRelatRec& record = *records.GetAt(i);
        out.Number(record.m_nVersion);
        out.Text(record.m_strPredecessorCode);
        out.Text(record.m_strSuccessorCode);
    }
    return true;
}

// The caller owns the returned arrow. Its plain values are still those of a new record until
// ReadLine sets them from the row, and its node pointers are not set here either.
CLine* DecodeLine(const char* bytes, std::size_t size)
{
    BodyReader in{bytes, bytes + size};
    if (in.Number() == kLineOfWork) {
        auto* line = new CWorkLine;
        line->m_strWorkCode = in.Text();
        return line;
    }
    // Held by a unique_ptr while the records are read, so an exception frees the arrow; release
    // then hands it over.
    auto line = std::make_unique<CRelatLine>();
    const std::size_t count = in.Number();
    line->m_arrRecords.SetSize(0, static_cast<INT_PTR>(count));
    for (std::size_t i = 0; i < count; ++i) {
        auto* record = new CRelatRec;
        line->m_arrRecords.Add(record);
        record->m_nVersion = in.Number();
        record->m_strPredecessorCode = in.Text();
        record->m_strSuccessorCode = in.Text();
    }
    return line.release();
}

void ForgetUncopied(CNode& node)
{
    node.m_arrInLines.RemoveAll();
    node.m_arrOutLines.RemoveAll();
}

void ForgetUncopied(CLine& line)
{
    line.m_pFromNode = nullptr;
    line.m_pToNode = nullptr;
    line.m_pFromJoinNode = nullptr;
    line.m_pToJoinNode = nullptr;
}

void ForgetUncopied(CWork& work)
{
    // Emptying the segments goes together with setting m_bNeedsLayout, so a cache without segments
    // is not marked as laid out.
    for (CWorkExtraList& cache : work.m_extra) {
        cache.m_nCritical = 0;
        cache.m_nType = 0;
        cache.m_arrSegments.DeleteAll();
        cache.m_bNeedsLayout = 1;
        cache.m_nBarY = 0;
    }
    // Every element must be there, as it is dereferenced without a test. The relations themselves
    // stay; only their links to other works are cut.
    for (INT_PTR i = 0; i < work.m_arrPredecessors.GetSize(); ++i)
        work.m_arrPredecessors.GetAt(i)->m_pWork = nullptr;
    for (INT_PTR i = 0; i < work.m_arrSuccessors.GetSize(); ++i)
        work.m_arrSuccessors.GetAt(i)->m_pWork = nullptr;
}

bool SameOtherParts(const CBaseProject& live, const CBaseProject& copy, const std::vector<CString>& calendarOrder)
{
    if (live.m_nVersion != copy.m_nVersion || live.m_nNextWorkCode != copy.m_nNextWorkCode ||
        !SamePlanInfo(live.m_planInfo, copy.m_planInfo) || !SameList(live.m_arrCodes, copy.m_arrCodes, SameCode) ||
        !SameList(live.m_arrLabourCurve, copy.m_arrLabourCurve, SameLabourLine) ||
        !SameList(live.m_arrLabourRanges, copy.m_arrLabourRanges, SameLabourLine))
        return false;
    // Besides noticing an added or removed calendar, this keeps the index k within calendarOrder
    // during the walk below.
    if (static_cast<std::size_t>(live.m_mapCalendars.GetCount()) != calendarOrder.size())
        return false;
    std::size_t k = 0;
    POSITION pos = live.m_mapCalendars.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        CCalendarData* calendar = nullptr;
        live.m_mapCalendars.GetNextAssoc(pos, key, calendar);
        const CCalendarData* kept = copy.FindCalendar(key);
        // The key is tested against the remembered position first, so k advances on every round.
        // With a remembered order of A, B, a live map that now yields B, A fails on the first
        // round even if both calendars are unchanged.
        if (!Same(key, calendarOrder[k++]) || calendar == nullptr || kept == nullptr ||
            calendar->GetRuntimeClass() != kept->GetRuntimeClass() || !SameCalendar(*calendar, *kept))
            return false;
    }
    return true;
}

} // namespace SnapshotImages
