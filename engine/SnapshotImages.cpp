#include "engine/SnapshotImages.h"

#include <cstring>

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
#include "model/WorkLine.h"

// A member added to one of these records must be added to its row or its
// body comparison below (and to its copy); the sizes make the build say so.
#if defined(__x86_64__) && defined(__GLIBCXX__)
static_assert(sizeof(CNode) == 176, "add the new member of CNode to its row");
static_assert(sizeof(CLine) == 88, "add the new member of CLine to its row");
static_assert(sizeof(CWorkLine) == 184, "add the new member of CWorkLine to its row or body");
static_assert(sizeof(CRelatLine) == 144, "add the new member of CRelatLine to its row or body");
static_assert(sizeof(CWork) == 1632, "add the new member of CWork to its row or body");
static_assert(sizeof(CPreRelat) == 80 && sizeof(CPosRelat) == 88 && sizeof(CSplitRec) == 80 &&
                  sizeof(CWorkCode) == 80 && sizeof(CRelatRec) == 80,
              "add the new member of the work's or the dummy's list records to its body comparison");
static_assert(sizeof(CPlanInfo) == 440 && sizeof(CCalendarData) == 312 && sizeof(CLabourResLine) == 56 &&
                  sizeof(CCode) == 112 && sizeof(CCodeValue) == 88 && sizeof(CSpacialDay) == 40,
              "add the new member to SameOtherParts");
#endif

namespace SnapshotImages {
namespace {

// Copies members into words.
struct RowWriter {
    Word* at;
    void operator()(int value) { *at++ = static_cast<Word>(value); }
    void operator()(DWORD value) { *at++ = value; }
    void operator()(float value) { std::memcpy(at++, &value, sizeof(Word)); }
    void Day(double value, int status)
    {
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
        value.SetStatus(static_cast<COleDateTime::DateTimeStatus>(status));
    }
    void operator()(COleDateTimeSpan& value)
    {
        int status = 0;
        value = COleDateTimeSpan(Day(status));
        value.SetStatus(static_cast<COleDateTimeSpan::DateTimeSpanStatus>(status));
    }
};

// Counts words.
struct RowCounter {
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

template <class WorkLine, class Visit>
void WorkLineFields(WorkLine& l, Visit& v)
{
    v(l.m_nWorkLineVersion);
    v(l.m_bCritical);
    v(l.m_dtEarlyFinish);
    v(l.m_dtEarlyStart);
    for (auto& word : l.m_nReservedRect)
        v(word);
    v(l.m_nReservedWord);
}

template <class RelatLine, class Visit>
void RelatLineFields(RelatLine& l, Visit& v)
{
    v(l.m_nRelatLineVersion);
    v(l.m_nType);
    v(l.m_spanLag);
}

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
    return kind == RUNTIME_CLASS(CWorkLine) || (kind != RUNTIME_CLASS(CRelatLine) && line.IsKindOf(RUNTIME_CLASS(CWorkLine)));
}

bool IsRelatLine(const CLine& line)
{
    const CRuntimeClass* kind = line.GetRuntimeClass();
    return kind == RUNTIME_CLASS(CRelatLine) || (kind != RUNTIME_CLASS(CWorkLine) && line.IsKindOf(RUNTIME_CLASS(CRelatLine)));
}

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

template <class T>
bool Bits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool Same(const COleDateTime& a, const COleDateTime& b)
{
    const DATE x = a;
    const DATE y = b;
    return Bits(x, y) && a.GetStatus() == b.GetStatus();
}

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
    const INT_PTR count = a.GetSize();
    if (count != b.GetSize())
        return false;
    for (INT_PTR i = 0; i < count; ++i) {
        const T* x = a.GetAt(i);
        const T* y = b.GetAt(i);
        if (x == nullptr || y == nullptr) {
            if (x != y)
                return false;
        } else if (x->GetRuntimeClass() != y->GetRuntimeClass() || !same(*x, *y)) {
            return false;
        }
    }
    return true;
}

bool SameRemarks(const CStringList& a, const CStringList& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    POSITION x = a.GetHeadPosition();
    POSITION y = b.GetHeadPosition();
    while (x != nullptr && y != nullptr) {
        if (!Same(a.GetNext(x), b.GetNext(y)))
            return false;
    }
    return x == nullptr && y == nullptr;
}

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

bool HasResources(const CWork& work)
{
    const CWorkResource& r = work.m_resource;
    return r.m_arrBudget.GetSize() != 0 || r.m_arrPlanned.GetSize() != 0 || r.m_arrActual.GetSize() != 0;
}

} // namespace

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
    std::memset(row, 0, LineWords() * sizeof(Word));
    RowWriter writer{row};
    LineFields(line, writer);
    if (IsWorkLine(line))
        WorkLineFields(static_cast<const CWorkLine&>(line), writer);
    else
        writer.at += CWorkLineWords();
    if (IsRelatLine(line))
        RelatLineFields(static_cast<const CRelatLine&>(line), writer);
}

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

bool SameLineBody(const CLine& a, const CLine& b)
{
    if (a.GetRuntimeClass() != b.GetRuntimeClass())
        return false;
    if (a.GetRuntimeClass() == RUNTIME_CLASS(CWorkLine))
        return Same(static_cast<const CWorkLine&>(a).m_strWorkCode, static_cast<const CWorkLine&>(b).m_strWorkCode);
    if (a.GetRuntimeClass() == RUNTIME_CLASS(CRelatLine)) {
        return SameList(static_cast<const CRelatLine&>(a).m_arrRecords, static_cast<const CRelatLine&>(b).m_arrRecords,
                        [](const CRelatRec& x, const CRelatRec& y) {
                            return x.m_nVersion == y.m_nVersion &&
                                   Same(x.m_strPredecessorCode, y.m_strPredecessorCode) &&
                                   Same(x.m_strSuccessorCode, y.m_strSuccessorCode);
                        });
    }
    return true;
}

bool SameWorkBody(const CWork& a, const CWork& b)
{
    if (a.GetRuntimeClass() != RUNTIME_CLASS(CWork) || b.GetRuntimeClass() != RUNTIME_CLASS(CWork) ||
        HasResources(a) || HasResources(b))
        return false;
    const auto samePredecessor = [](const CPreRelat& x, const CPreRelat& y) {
        return x.m_nVersion == y.m_nVersion && x.m_nType == y.m_nType && Same(x.m_spanLag, y.m_spanLag) &&
               Same(x.m_strWorkCode, y.m_strWorkCode);
    };
    const auto sameSuccessor = [](const CPosRelat& x, const CPosRelat& y) {
        return x.m_nVersion == y.m_nVersion && x.m_nType == y.m_nType && Same(x.m_spanLag, y.m_spanLag) &&
               Same(x.m_strWorkCode, y.m_strWorkCode) && x.m_nRelatLineIndex == y.m_nRelatLineIndex;
    };
    const auto sameSplit = [](const CSplitRec& x, const CSplitRec& y) {
        return x.m_nVersion == y.m_nVersion && Same(x.m_dtStart, y.m_dtStart) &&
               Same(x.m_spanLength, y.m_spanLength) && Same(x.m_strReason, y.m_strReason);
    };
    const auto sameWorkCode = [](const CWorkCode& x, const CWorkCode& y) {
        return x.m_nVersion == y.m_nVersion && Same(x.m_strCodeName, y.m_strCodeName) && Same(x.m_strValue, y.m_strValue);
    };
    const CWorkInfo& i = a.m_info;
    const CWorkInfo& j = b.m_info;
    return Same(a.m_strCode, b.m_strCode) && Same(a.m_strCalendarCode, b.m_strCalendarCode) &&
           Same(a.m_strQuantityUnit, b.m_strQuantityUnit) && a.m_resource.m_nVersion == b.m_resource.m_nVersion &&
           i.m_nVersion == j.m_nVersion && Same(i.m_strName, j.m_strName) &&
           Same(i.m_strForeignName, j.m_strForeignName) && Same(i.m_strUnnamed, j.m_strUnnamed) &&
           Same(i.m_strFlowSection, j.m_strFlowSection) && Same(i.m_strElevation, j.m_strElevation) &&
           Same(i.m_strStartAxis, j.m_strStartAxis) && Same(i.m_strEndAxis, j.m_strEndAxis) &&
           Same(i.m_strCategory, j.m_strCategory) && Same(i.m_strImageProgress, j.m_strImageProgress) &&
           SameList(a.m_arrPredecessors, b.m_arrPredecessors, samePredecessor) &&
           SameList(a.m_arrSuccessors, b.m_arrSuccessors, sameSuccessor) &&
           SameList(a.m_arrWorkCodes, b.m_arrWorkCodes, sameWorkCode) &&
           SameList(a.m_arrSplits, b.m_arrSplits, sameSplit) && SameRemarks(a.m_listRemarks, b.m_listRemarks);
}

bool SameOtherParts(const CBaseProject& live, const CBaseProject& copy, const std::vector<CString>& calendarOrder)
{
    if (live.m_nVersion != copy.m_nVersion || live.m_nNextWorkCode != copy.m_nNextWorkCode ||
        !SamePlanInfo(live.m_planInfo, copy.m_planInfo) || !SameList(live.m_arrCodes, copy.m_arrCodes, SameCode) ||
        !SameList(live.m_arrLabourCurve, copy.m_arrLabourCurve, SameLabourLine) ||
        !SameList(live.m_arrLabourRanges, copy.m_arrLabourRanges, SameLabourLine))
        return false;
    if (static_cast<std::size_t>(live.m_mapCalendars.GetCount()) != calendarOrder.size())
        return false;
    std::size_t k = 0;
    POSITION pos = live.m_mapCalendars.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        CCalendarData* calendar = nullptr;
        live.m_mapCalendars.GetNextAssoc(pos, key, calendar);
        const CCalendarData* kept = copy.FindCalendar(key);
        if (!Same(key, calendarOrder[k++]) || calendar == nullptr || kept == nullptr ||
            calendar->GetRuntimeClass() != kept->GetRuntimeClass() || !SameCalendar(*calendar, *kept))
            return false;
    }
    return true;
}

} // namespace SnapshotImages
