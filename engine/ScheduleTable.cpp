#include "engine/ScheduleTable.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/PassRules.h"
#include "engine/Prefetch.h"
#include "engine/ScheduleMath.h"
#include "engine/SplitWalk.h"
#include "engine/WorkPrefetch.h"
#include "model/BaseProject.h"
#include "model/WorkLine.h"

using namespace ScheduleMath;
using namespace PassRules;

namespace {

bool g_bEnabled = true;

// One work of the order as the passes see it. The fields carry the names of
// the work's time record: while the passes run, each holds what the work's
// own field would hold at that moment had the passes written it directly.
struct Row {
    CWork* work;
    PassCalendars::Walk* walk;
    COleDateTimeSpan duration;
    COleDateTime m_dtEarlyStart;
    COleDateTime m_dtEarlyFinish;
    COleDateTime m_dtLateStart;
    COleDateTime m_dtLateFinish;
    COleDateTime m_dtPlanStart;
    COleDateTime m_dtConstraint;
    COleDateTime m_dtActualStart;
    COleDateTimeSpan m_spanFreeFloat;
    COleDateTimeSpan m_spanTotalFloat;
    int m_nConstraintType;
    int m_bStarted;
    int m_nStartLevel;
    int m_nEndLevel;
    int m_nLevelSpan;
    int critical;
    bool changed; // a stored date or float changed: the drawing caches need a new layout
    // The dates the work offers its neighbours now (CWork::ApplyConstraint),
    // worked out again whenever a pass has changed the work.
    COleDateTime offerStart;
    COleDateTime offerFinish;
    // The predecessors are links[first] up to links[firstSuccessor], the
    // successors from there up to links[end], in the links of the row's
    // range of the table.
    std::uint32_t range;
    std::uint32_t first;
    std::uint32_t firstSuccessor;
    std::uint32_t end;
};

// One end of a relation: the row of its work, or kOutside for a work outside
// the order, which no pass changes and which is read as it is.
struct Link {
    static constexpr std::uint32_t kOutside = UINT32_MAX;
    const CWork* work;
    COleDateTimeSpan lag;
    std::uint32_t row;
    int kind;
};

// The rows by work, in an open table keyed by the work's address.
class RowIndex {
public:
    // Empty, with room for that many works.
    void Reset(std::size_t nWorks)
    {
        std::size_t capacity = 16;
        while (capacity < nWorks * 2)
            capacity *= 2;
        m_slots.assign(capacity, Slot{nullptr, 0});
        m_mask = capacity - 1;
    }

    // False when the work has a row already.
    bool Add(const CWork* pWork, std::uint32_t row)
    {
        std::size_t i = Home(pWork);
        while (m_slots[i].key != nullptr) {
            if (m_slots[i].key == pWork)
                return false;
            i = (i + 1) & m_mask;
        }
        m_slots[i] = Slot{pWork, row};
        return true;
    }

    std::uint32_t RowOf(const CWork* pWork) const
    {
        for (std::size_t i = Home(pWork);; i = (i + 1) & m_mask) {
            if (m_slots[i].key == pWork)
                return m_slots[i].row;
            if (m_slots[i].key == nullptr)
                return Link::kOutside;
        }
    }

    void Prefetch(const CWork* pWork) const { Prefetch::Read(&m_slots[Home(pWork)]); }

private:
    struct Slot {
        const CWork* key;
        std::uint32_t row;
    };

    std::size_t Home(const CWork* pWork) const
    {
        // Fibonacci hashing spreads the aligned addresses.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pWork));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 20) & m_mask;
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
};

class Table {
public:
    explicit Table(CBaseProject& project)
        : m_project(project),
          m_order(project.m_arrWorkOrder),
          m_index(ThreadStorage().index),
          m_records(static_cast<long>(project.m_arrWorkOrder.GetSize() + project.m_arrNodes.GetSize() +
                                      project.m_arrLines.GetSize())),
          m_rowStore(ThreadStorage().rows),
          m_ranges(ThreadStorage().ranges)
    {
        m_index.Reset(static_cast<std::size_t>(project.m_arrWorkOrder.GetSize()));
    }

    // False for an order the table does not hold.
    bool Fill();
    COleDateTime ForwardPass();
    void BackwardPass();
    int ComputeLogicLevels();
    void WriteBack();
    // Lets go of the calendars, which belong to the project.
    void Release()
    {
        for (Range& range : m_ranges)
            range.calendars = PassCalendars();
    }

private:
    // The links of a range of the table, with the calendars its rows walk.
    struct Range {
        std::vector<Link> links;
        PassCalendars calendars;
        bool held = true; // every work of the range is one the table holds
    };

    bool FillRow(std::size_t i, Range& range);
    template <class Relation>
    void AddLinks(const CObArray& relations, std::vector<Link>& links) const;
    void PrefetchAhead(long i, long end) const;
    template <class Relation>
    void PrefetchRows(const CObArray& relations) const;

    const Link* LinksOf(const Row& row) const { return m_ranges[row.range].links.data(); }
    // The dates the work of a link offers its neighbour now.
    void Offered(const Link& link, COleDateTime& start, COleDateTime& finish) const
    {
        if (link.row == Link::kOutside) {
            link.work->ApplyConstraint(start, finish);
            return;
        }
        start = m_rows[link.row].offerStart;
        finish = m_rows[link.row].offerFinish;
    }
    static void Offer(Row& row)
    {
        // As the calendar's own AddWorkingTime: a span of nothing leaves the
        // date as it is, and the walk answers the rest to the bit.
        OfferDates(
            row,
            [&row](const COleDateTime& date) {
                if (row.duration.m_span == 0.0 && row.duration.m_status == COleDateTimeSpan::valid)
                    return date;
                return row.walk->Add(date, row.duration);
            },
            row.offerStart, row.offerFinish);
    }
    const COleDateTime& LateStartOf(const Link& link) const
    {
        return link.row == Link::kOutside ? link.work->m_time.m_dtLateStart : m_rows[link.row].m_dtLateStart;
    }
    const COleDateTime& LateFinishOf(const Link& link) const
    {
        return link.row == Link::kOutside ? link.work->m_time.m_dtLateFinish : m_rows[link.row].m_dtLateFinish;
    }
    static void Store(Row& row, COleDateTime& field, const COleDateTime& value)
    {
        if (field != value)
            row.changed = true;
        field = value;
    }

    // The index, rows and links of one calculation, handed on to the next on the
    // thread so that a recalculation does not fault in fresh pages for them
    // every time. Only the first rows count; every field of a row is filled
    // before it is read.
    struct Storage {
        RowIndex index;
        std::vector<Row> rows;
        std::vector<Range> ranges;
    };
    static Storage& ThreadStorage()
    {
        thread_local Storage storage;
        return storage;
    }

    CBaseProject& m_project;
    const CWorkPtrArray& m_order;
    RowIndex& m_index;
    long m_records;
    std::vector<Row>& m_rowStore;
    std::vector<Range>& m_ranges;
    Row* m_rows = nullptr;
    std::size_t m_count = 0;
};

template <class Relation>
void Table::AddLinks(const CObArray& relations, std::vector<Link>& links) const
{
    for (INT_PTR r = 0; r < relations.GetSize(); ++r) {
        const Relation* pRelation = static_cast<const Relation*>(relations.GetData()[r]);
        // A relation whose code names no work is skipped by every pass.
        if (pRelation == nullptr || pRelation->m_pWork == nullptr)
            continue;
        links.push_back(
            Link{pRelation->m_pWork, pRelation->m_spanLag, m_index.RowOf(pRelation->m_pWork), RelationKind(pRelation->m_nType)});
    }
}

// The works a few places ahead in stages, each once what it needs has
// arrived: a work, its relation lists, their relations, and the rows of the
// relations' works.
void Table::PrefetchAhead(long i, long end) const
{
    auto at = [&](long distance) -> const CWork* { return i + distance < end ? m_order.GetAt(i + distance) : nullptr; };
    auto eachList = [](const CWork* pWork, auto&& visit) {
        visit(static_cast<const CObArray&>(pWork->m_arrPredecessors));
        visit(static_cast<const CObArray&>(pWork->m_arrSuccessors));
    };
    if (const CWork* pFar = at(WorkPrefetch::kAhead))
        WorkPrefetch::WorkLines(pFar);
    if (const CWork* pMiddle = at(WorkPrefetch::kAhead * 2 / 3)) {
        eachList(pMiddle, [](const CObArray& relations) {
            if (relations.GetSize() != 0)
                Prefetch::Read(relations.GetData());
        });
    }
    if (const CWork* pNear = at(WorkPrefetch::kAhead / 3)) {
        eachList(pNear, [](const CObArray& relations) {
            for (INT_PTR r = 0; r < relations.GetSize(); ++r)
                Prefetch::Read(relations.GetData()[r]);
        });
    }
    if (const CWork* pNext = at(WorkPrefetch::kAhead / 6)) {
        PrefetchRows<CPreRelat>(pNext->m_arrPredecessors);
        PrefetchRows<CPosRelat>(pNext->m_arrSuccessors);
    }
}

template <class Relation>
void Table::PrefetchRows(const CObArray& relations) const
{
    for (INT_PTR r = 0; r < relations.GetSize(); ++r) {
        const Relation* pRelation = static_cast<const Relation*>(relations.GetData()[r]);
        if (pRelation != nullptr)
            m_index.Prefetch(pRelation->m_pWork);
    }
}

bool Table::FillRow(std::size_t i, Range& range)
{
    CWork& work = *m_order.GetAt(static_cast<INT_PTR>(i));
    if (AsSubProjectWork(&work) != nullptr || work.m_nType == CWork::typeAuxiliary)
        return false;
    const CTimeInfo& time = work.m_time;
    Row& row = m_rows[i];
    row.work = &work;
    row.walk = &range.calendars.Of(work);
    row.duration = Duration(work);
    row.m_dtEarlyStart = time.m_dtEarlyStart;
    row.m_dtEarlyFinish = time.m_dtEarlyFinish;
    row.m_dtLateStart = time.m_dtLateStart;
    row.m_dtLateFinish = time.m_dtLateFinish;
    row.m_dtPlanStart = time.m_dtPlanStart;
    row.m_dtConstraint = time.m_dtConstraint;
    row.m_dtActualStart = time.m_dtActualStart;
    row.m_spanFreeFloat = time.m_spanFreeFloat;
    row.m_spanTotalFloat = time.m_spanTotalFloat;
    row.m_nConstraintType = time.m_nConstraintType;
    row.m_bStarted = time.m_bStarted;
    row.m_nStartLevel = time.m_nStartLevel;
    row.m_nEndLevel = time.m_nEndLevel;
    row.m_nLevelSpan = time.m_nLevelSpan;
    row.critical = work.m_nCritical;
    row.changed = false;
    Offer(row);
    row.range = static_cast<std::uint32_t>(&range - m_ranges.data());
    row.first = static_cast<std::uint32_t>(range.links.size());
    AddLinks<CPreRelat>(work.m_arrPredecessors, range.links);
    row.firstSuccessor = static_cast<std::uint32_t>(range.links.size());
    AddLinks<CPosRelat>(work.m_arrSuccessors, range.links);
    row.end = static_cast<std::uint32_t>(range.links.size());
    return true;
}

bool Table::Fill()
{
    const INT_PTR count = m_order.GetSize();
    if (count >= static_cast<INT_PTR>(Link::kOutside))
        return false;
    for (INT_PTR i = 0; i < count; ++i) {
        const CWork* pWork = m_order.GetAt(i);
        if (pWork == nullptr || !m_index.Add(pWork, static_cast<std::uint32_t>(i)))
            return false;
    }
    m_count = static_cast<std::size_t>(count);
    if (m_rowStore.size() < m_count)
        m_rowStore.resize(m_count);
    m_rows = m_rowStore.data();
    m_ranges.resize(static_cast<std::size_t>(SplitWalk::RangesFor(static_cast<long>(count), m_records)));
    for (Range& range : m_ranges) {
        range.links.clear();
        range.calendars = PassCalendars();
        range.held = true;
    }
    // Every row is filled from its own work alone; the ranges fill side by
    // side on a large project.
    SplitWalk::Run(static_cast<long>(count), m_records, [&](long begin, long end, int nRange) {
        Range& range = m_ranges[static_cast<std::size_t>(nRange)];
        range.links.reserve(static_cast<std::size_t>(end - begin) * 4);
        for (long i = begin; i < end && range.held; ++i) {
            PrefetchAhead(i, end);
            range.held = FillRow(static_cast<std::size_t>(i), range);
        }
    });
    for (const Range& range : m_ranges) {
        if (!range.held)
            return false;
    }
    return true;
}

COleDateTime Table::ForwardPass()
{
    const COleDateTime planStart = m_project.m_planInfo.GetPlanStart();
    COleDateTime latest = BeforeEveryFinish();
    for (std::size_t i = 0; i < m_count; ++i) {
        Row& row = m_rows[i];
        PassCalendars::Walk& calendar = *row.walk;
        const COleDateTimeSpan& duration = row.duration;
        COleDateTime earlyStart = planStart;
        COleDateTime earlyFinish = calendar.Add(planStart, duration);
        const Link* links = LinksOf(row);
        for (std::uint32_t l = row.first; l < row.firstSuccessor; ++l) {
            const Link& link = links[l];
            COleDateTime start, finish;
            Offered(link, start, finish);
            COleDateTime startCandidate, finishCandidate;
            switch (link.kind) {
            case relationFS:
                startCandidate = finish + link.lag;
                finishCandidate = calendar.Add(startCandidate, duration);
                break;
            case relationSS:
                startCandidate = start + link.lag;
                finishCandidate = calendar.Add(startCandidate, duration);
                break;
            case relationFF:
                finishCandidate = finish + link.lag;
                startCandidate = calendar.Add(finishCandidate, -duration);
                break;
            default: // relationSF
                finishCandidate = start + link.lag;
                startCandidate = calendar.Add(finishCandidate, -duration);
                break;
            }
            TakeLater(earlyStart, startCandidate);
            TakeLater(earlyFinish, finishCandidate);
        }
        ApplyStartConstraint(row.m_bStarted != 0, row.m_nConstraintType, row.m_dtConstraint, row.m_dtActualStart,
                             earlyStart);
        row.m_nStartLevel = 0;
        row.m_nEndLevel = row.m_nLevelSpan;
        TakeLater(earlyFinish, calendar.Add(earlyStart, duration));
        // A finish constraint stretches the work: its start does not move.
        if (row.m_nConstraintType == CTimeInfo::constraintFinishNoEarlierThan ||
            row.m_nConstraintType == CTimeInfo::constraintMustFinishOn)
            TakeLater(earlyFinish, row.m_dtConstraint);
        Store(row, row.m_dtEarlyStart, earlyStart);
        Store(row, row.m_dtEarlyFinish, earlyFinish);
        Offer(row);
        TakeLater(latest, earlyFinish);
    }
    TakeLater(latest, planStart);
    return latest;
}

void Table::BackwardPass()
{
    const COleDateTime planEnd = m_project.m_planInfo.GetPlanEnd();
    const int nTimeUnit = m_project.GetTimeUnit();
    for (std::size_t i = m_count; i-- > 0;) {
        Row& row = m_rows[i];
        PassCalendars::Walk& calendar = *row.walk;
        const COleDateTimeSpan& duration = row.duration;
        COleDateTime lateFinish = planEnd;
        COleDateTimeSpan freeFloat = planEnd - row.m_dtEarlyFinish;
        const Link* links = LinksOf(row);
        for (std::uint32_t l = row.firstSuccessor; l < row.end; ++l) {
            const Link& link = links[l];
            COleDateTime start, finish;
            Offered(link, start, finish);
            COleDateTime finishCandidate;
            COleDateTimeSpan floatCandidate;
            switch (link.kind) {
            case relationFS:
                finishCandidate = LateStartOf(link) - link.lag;
                floatCandidate = (start - link.lag) - row.m_dtEarlyFinish;
                break;
            case relationFF:
                finishCandidate = LateFinishOf(link) - link.lag;
                floatCandidate = (finish - link.lag) - row.m_dtEarlyFinish;
                break;
            case relationSS:
                finishCandidate = calendar.Add(LateStartOf(link) - link.lag, duration);
                floatCandidate = (start - link.lag) - row.m_dtEarlyStart;
                break;
            default: // relationSF
                finishCandidate = calendar.Add(LateFinishOf(link) - link.lag, duration);
                floatCandidate = (finish - link.lag) - row.m_dtEarlyStart;
                break;
            }
            TakeEarlier(lateFinish, finishCandidate);
            if (floatCandidate < freeFloat)
                freeFloat = floatCandidate;
        }
        TakeEarlier(lateFinish, planEnd);
        if (row.m_nConstraintType == CTimeInfo::constraintMustFinishOn)
            TakeLater(lateFinish, row.m_dtConstraint);

        Store(row, row.m_dtLateFinish, lateFinish);
        COleDateTime lateStart = calendar.Add(lateFinish, -duration);
        TakeLater(lateStart, row.m_dtEarlyStart);
        if (row.m_nConstraintType == CTimeInfo::constraintStartNoLaterThan && lateStart > row.m_dtConstraint &&
            row.m_dtConstraint > row.m_dtEarlyStart)
            lateStart = row.m_dtConstraint;
        const COleDateTimeSpan boundFloat = BoundFreeFloat(freeFloat, row.m_dtEarlyFinish, lateFinish);
        if (row.m_spanFreeFloat != boundFloat)
            row.changed = true;
        row.m_spanFreeFloat = boundFloat;
        Store(row, row.m_dtLateStart, lateStart);
        row.m_spanTotalFloat = lateFinish - row.m_dtEarlyFinish;
        row.critical = IsCriticalFloat(row.m_spanTotalFloat, nTimeUnit) ? 1 : 0;
        if (row.m_nConstraintType == CTimeInfo::constraintAsLateAsPossible) {
            Store(row, row.m_dtEarlyStart, lateStart);
            Store(row, row.m_dtEarlyFinish, lateFinish);
        }
        Offer(row);
    }
}

int Table::ComputeLogicLevels()
{
    int nHighest = 0;
    for (std::size_t i = 0; i < m_count; ++i) {
        Row& row = m_rows[i];
        int nLevel = 0;
        const Link* links = LinksOf(row);
        for (std::uint32_t l = row.first; l < row.firstSuccessor; ++l) {
            const Link& link = links[l];
            const bool outside = link.row == Link::kOutside;
            const int nStartLevel = outside ? link.work->m_time.m_nStartLevel : m_rows[link.row].m_nStartLevel;
            const int nEndLevel = outside ? link.work->m_time.m_nEndLevel : m_rows[link.row].m_nEndLevel;
            const int nLagStep = link.lag.m_span != 0.0 ? 1 : 0;
            int nCandidate = 0;
            switch (link.kind) {
            case relationFS:
                nCandidate = nEndLevel + nLagStep;
                break;
            case relationSS:
            case relationFF:
                nCandidate = nStartLevel + nLagStep;
                break;
            default: // relationSF: the lag does not count
                nCandidate = nStartLevel;
                break;
            }
            if (nCandidate > nLevel)
                nLevel = nCandidate;
        }
        row.m_nStartLevel = nLevel;
        row.m_nEndLevel = nLevel + row.m_nLevelSpan;
        if (row.m_nEndLevel > nHighest)
            nHighest = row.m_nEndLevel;
    }
    return nHighest;
}

void Table::WriteBack()
{
    // Each row writes its own work, which no other row names: the ranges
    // write side by side on a large project.
    SplitWalk::Run(static_cast<long>(m_count), m_records, [&](long begin, long end, int) {
        for (long i = begin; i < end; ++i) {
            if (i + WorkPrefetch::kAhead < end) {
                const CWork* pAhead = m_rows[i + WorkPrefetch::kAhead].work;
                Prefetch::Write(&pAhead->m_extra[0].m_bNeedsLayout);
                Prefetch::Write(&pAhead->m_extra[1].m_bNeedsLayout);
                Prefetch::Write(&pAhead->m_nCritical);
                Prefetch::Write(&pAhead->m_time.m_dtEarlyStart);
                Prefetch::Write(&pAhead->m_time.m_dtLateFinish);
                Prefetch::Write(&pAhead->m_time.m_spanFreeFloat);
                Prefetch::Write(&pAhead->m_time.m_nEndLevel);
            }
            const Row& row = m_rows[i];
            CWork& work = *row.work;
            CTimeInfo& time = work.m_time;
            time.m_dtEarlyStart = row.m_dtEarlyStart;
            time.m_dtEarlyFinish = row.m_dtEarlyFinish;
            time.m_dtLateStart = row.m_dtLateStart;
            time.m_dtLateFinish = row.m_dtLateFinish;
            time.m_spanFreeFloat = row.m_spanFreeFloat;
            time.m_spanTotalFloat = row.m_spanTotalFloat;
            time.m_nStartLevel = row.m_nStartLevel;
            time.m_nEndLevel = row.m_nEndLevel;
            work.m_nCritical = row.critical;
            if (row.changed)
                work.MarkNeedsLayout();
        }
    });
    // Each work hands its critical flag to its arrow, the last of the order
    // first, as the backward pass does: of two works that name one arrow,
    // the earlier one's flag stays.
    const CLineArray& lines = m_project.m_arrLines;
    for (std::size_t i = m_count; i-- > 0;) {
        if (i >= static_cast<std::size_t>(WorkPrefetch::kAhead)) {
            const int nAhead = m_rows[i - WorkPrefetch::kAhead].work->GetLineIndex();
            if (nAhead >= 0 && nAhead < lines.GetSize())
                Prefetch::Write(lines.GetData()[nAhead]);
        }
        const Row& row = m_rows[i];
        const int nLine = row.work->GetLineIndex();
        if (nLine >= 0 && nLine < lines.GetSize()) {
            CLine* pLine = lines.GetAt(nLine);
            if (pLine != nullptr && pLine->IsWorkArrow())
                static_cast<CWorkLine*>(pLine)->m_bCritical = row.critical;
        }
    }
}

} // namespace

namespace ScheduleTable {

bool Calculate(CBaseProject& project)
{
    if (!g_bEnabled)
        return false;
    Table table(project);
    if (!table.Fill()) {
        table.Release();
        return false;
    }
    project.m_planInfo.m_dtPlanEnd = table.ForwardPass();
    table.BackwardPass();
    // Without auxiliary works and sub-projects, ScheduleAuxiliaryWorks has
    // nothing to do.
    project.m_planInfo.m_nLevelCount = table.ComputeLogicLevels();
    table.WriteBack();
    table.Release();
    return true;
}

bool SetEnabled(bool bEnabled)
{
    const bool previous = g_bEnabled;
    g_bEnabled = bEnabled;
    return previous;
}

} // namespace ScheduleTable
