/*
 * Works out where each work's progress stands and which works form the front, then joins their
 * points into one line. BuildFrontPoints makes the candidate points from the displayed rows, while
 * CollectFrontWorks walks the network from the start works and lists the front. SelectFrontLine
 * keeps the points whose work is in that list, and DrawFrontLinePath draws through them. Both
 * halves read the network through CNetworkView, which turns missing owners, arrows and works into
 * null for the callers to skip.
 */
#include "charts/FrontLine.h"

#include <algorithm>
#include <unordered_set>

#include "charts/GantRowWalk.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/Line.h"
#include "model/Node.h"
#include "model/RelatLine.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "model/WorkLine.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"

namespace {

// What the rules read of the arrow network around a work. A work or a pair
// that names no work of its project is left out (relations naming no work
// are skipped by every walk).
class CNetworkView {
public:
    explicit CNetworkView(const CBaseProject* pFallback) : m_pFallback(pFallback) {}

    const CBaseProject* OwnerOf(const CWork& work) const
    {
        return work.GetOwnerProject() != nullptr ? work.GetOwnerProject() : m_pFallback;
    }

    // An index outside the owner's lines gives null, and so do the two node getters built on this.
    // ForLiveLines then visits nothing, so a work without an arrow is held back by no neighbour.
    const CLine* ArrowOf(const CWork& work) const
    {
        const CBaseProject* owner = OwnerOf(work);
        const int index = work.GetLineIndex();
        if (owner == nullptr || index < 0 || index >= owner->m_arrLines.GetSize())
            return nullptr;
        return owner->m_arrLines.GetAt(index);
    }

    const CNode* StartNodeOf(const CWork& work) const
    {
        const CLine* arrow = ArrowOf(work);
        return arrow != nullptr ? arrow->GetFromNode() : nullptr;
    }

    const CNode* EndNodeOf(const CWork& work) const
    {
        const CLine* arrow = ArrowOf(work);
        return arrow != nullptr ? arrow->GetToNode() : nullptr;
    }

    // Work codes are looked up in the project the line itself belongs to. The fallback serves only
    // lines that name no project.
    const CBaseProject* ProjectOf(const CLine& line) const
    {
        return line.m_pProject != nullptr ? line.m_pProject : m_pFallback;
    }

    CWork* WorkOf(const CWorkLine& line) const
    {
        const CBaseProject* project = ProjectOf(line);
        return project != nullptr ? project->FindWork(line.m_strWorkCode) : nullptr;
    }

    CWork* Predecessor(const CRelatLine& line, const CRelatRec& pair) const
    {
        const CBaseProject* project = ProjectOf(line);
        return project != nullptr ? project->FindWork(pair.m_strPredecessorCode) : nullptr;
    }

    CWork* Successor(const CRelatLine& line, const CRelatRec& pair) const
    {
        const CBaseProject* project = ProjectOf(line);
        return project != nullptr ? project->FindWork(pair.m_strSuccessorCode) : nullptr;
    }

private:
    const CBaseProject* m_pFallback;
};

// The runtime class is checked before the cast, so null and lines of another kind both come back
// as null and callers can try one kind after the other.
const CWorkLine* AsWorkArrow(const CLine* line)
{
    return line != nullptr && line->IsKindOf(RUNTIME_CLASS(CWorkLine)) ? static_cast<const CWorkLine*>(line) : nullptr;
}

const CRelatLine* AsRelationLine(const CLine* line)
{
    return line != nullptr && line->IsKindOf(RUNTIME_CLASS(CRelatLine)) ? static_cast<const CRelatLine*>(line)
                                                                        : nullptr;
}

// Deleted lines can still stand in the arrays, so every walk has to filter them out.
bool IsLive(const CLine* line) { return line != nullptr && !line->m_bDeleted; }
bool IsStarted(const CWork& work) { return work.m_time.m_bStarted != 0; }
bool IsFinished(const CWork& work) { return work.m_time.m_bFinished != 0; }
// Planned duration less what remains: 10 days planned with 4 remaining is 6 days done.
COleDateTimeSpan DoneOf(const CWork& work) { return work.m_time.m_spanPlanDuration - work.m_time.m_spanRemaining; }

// Calls fn(line) for every live line of the list, in order, until fn
// returns false.
template <class Fn>
void ForLiveLines(const CNode* node, bool bEntering, Fn&& fn)
{
    if (node == nullptr)
        return;
    const CLinePtrArray& lines = bEntering ? node->m_arrInLines : node->m_arrOutLines;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CLine* line = lines.GetAt(i);
        // A false from fn only ends the walk. It carries no verdict, so callers keep theirs in a
        // captured variable.
        if (IsLive(line) && !fn(*line))
            return;
    }
}

// Whether any pair of the relation line has a work on the given side that
// passes the test.
template <class Side, class Test>
bool AnyPair(const CRelatLine& line, Side&& side, Test&& test)
{
    // Pairs whose work cannot be found are passed over, so a relation line with no usable pair
    // answers false and blocks nothing.
    for (INT_PTR i = 0; i < line.m_arrRecords.GetSize(); ++i) {
        const CWork* work = side(*line.m_arrRecords.GetAt(i));
        if (work != nullptr && test(*work))
            return true;
    }
    return false;
}

// What has to have happened before the work can be at the front.
bool PassesEnteringTest(const CNetworkView& net, const CWork& work)
{
    bool passed = true;
    ForLiveLines(net.StartNodeOf(work), true, [&](const CLine& line) {
        if (const CWorkLine* arrow = AsWorkArrow(&line)) {
            const CWork* before = net.WorkOf(*arrow);
            // One unfinished work before it settles the matter, so the walk stops here. The
            // relation branch below may also clear the flag but lets the walk run on, which is
            // harmless because nothing sets it back to true.
            if (before != nullptr && !IsFinished(*before)) {
                passed = false;
                return false;
            }
        } else if (const CRelatLine* relation = AsRelationLine(&line)) {
            auto pred = [&](const CRelatRec& pair) { return net.Predecessor(*relation, pair); };
            // With a lag of 3 days, a predecessor that has 2 days done still blocks and one with
            // exactly 3 does not. The started flag is tested as well, so a lag of zero does not
            // let an unstarted predecessor through.
            if (relation->m_nType == relationSS &&
                AnyPair(*relation, pred, [&](const CWork& w) { return !IsStarted(w) || DoneOf(w) < relation->m_spanLag; }))
                passed = false;
            // Finish-to-start looks only at the finished flag; the lag is not consulted.
            if (relation->m_nType == relationFS && AnyPair(*relation, pred, [](const CWork& w) { return !IsFinished(w); }))
                passed = false;
        }
        return true;
    });
    return passed;
}

// A finished work stays at the front until something after it moves on.
bool PassesLeavingTest(const CNetworkView& net, const CWork& work)
{
    bool passed = true;
    ForLiveLines(net.EndNodeOf(work), false, [&](const CLine& line) {
        if (const CWorkLine* arrow = AsWorkArrow(&line)) {
            const CWork* after = net.WorkOf(*arrow);
            if (after != nullptr && IsStarted(*after)) {
                passed = false;
                return false;
            }
        } else if (const CRelatLine* relation = AsRelationLine(&line)) {
            auto succ = [&](const CRelatRec& pair) { return net.Successor(*relation, pair); };
            // The two relation types watch different events: a finish-to-start successor has moved
            // on once it starts, a finish-to-finish successor only once it finishes.
            if (relation->m_nType == relationFS && AnyPair(*relation, succ, IsStarted))
                passed = false;
            if (relation->m_nType == relationFF && AnyPair(*relation, succ, IsFinished))
                passed = false;
        }
        return true;
    });
    return passed;
}

bool QualifiesForPoint(const CNetworkView& net, const CWork& work)
{
    // The network tests apply only when the work's own line is a work arrow. Otherwise the work's
    // type alone decides.
    if (AsWorkArrow(net.ArrowOf(work)) != nullptr) {
        if (!PassesEnteringTest(net, work))
            return false;
        if (IsFinished(work) && !PassesLeavingTest(net, work))
            return false;
    }
    return work.m_nType != CWork::typeAuxiliary;
}

// The successors of every pair of the live relation lines leaving the node
// that pass the line test.
template <class LineTest>
void AddPairSuccessors(const CNetworkView& net, const CNode* node, LineTest&& lineTest, std::vector<CWork*>& wave)
{
    // Nothing is filtered for duplicates here: a work reached by several pairs is pushed several
    // times, and CollectFrontWorks drops the repeats.
    ForLiveLines(node, false, [&](const CLine& line) {
        const CRelatLine* relation = AsRelationLine(&line);
        if (relation == nullptr || !lineTest(*relation))
            return true;
        for (INT_PTR i = 0; i < relation->m_arrRecords.GetSize(); ++i) {
            if (CWork* next = net.Successor(*relation, *relation->m_arrRecords.GetAt(i)))
                wave.push_back(next);
        }
        return true;
    });
}

bool StartWaiting(const CNetworkView& net, const CWork& work)
{
    // True means the work still has to wait. The verdict lives in this flag, because the lambda's
    // return value only says whether to go on scanning.
    bool rejected = false;
    ForLiveLines(net.StartNodeOf(work), true, [&](const CLine& line) {
        if (const CWorkLine* arrow = AsWorkArrow(&line)) {
            const CWork* before = net.WorkOf(*arrow);
            if (before == nullptr)
                return true;
            // A finished work before it decides: the scan ends there.
            if (!IsFinished(*before))
                rejected = true;
            return false;
        }
        if (const CRelatLine* relation = AsRelationLine(&line)) {
            auto pred = [&](const CRelatRec& pair) { return net.Predecessor(*relation, pair); };
            // The lag test is the one in PassesEnteringTest: the predecessor must have started and
            // have at least the lag's working time done.
            if (relation->m_nType == relationSS &&
                AnyPair(*relation, pred, [&](const CWork& w) { return !IsStarted(w) || DoneOf(w) < relation->m_spanLag; }))
                rejected = true;
            if (relation->m_nType == relationFS && AnyPair(*relation, pred, [](const CWork& w) { return !IsFinished(w); }))
                rejected = true;
        }
        return true;
    });
    return rejected;
}

// Whether anything after the finished work has moved on.
bool IsPassed(const CNetworkView& net, const CNode* end)
{
    bool passed = false;
    ForLiveLines(end, false, [&](const CLine& line) {
        if (const CWorkLine* arrow = AsWorkArrow(&line)) {
            const CWork* after = net.WorkOf(*arrow);
            // Plain assignment is enough, since the walk ends at the first true and a later line
            // can therefore only overwrite a false.
            passed = after != nullptr && IsStarted(*after);
        } else if (const CRelatLine* relation = AsRelationLine(&line)) {
            auto succ = [&](const CRelatRec& pair) { return net.Successor(*relation, pair); };
            if (relation->m_nType == relationFS || relation->m_nType == relationSS)
                passed = AnyPair(*relation, succ, IsStarted);
            else if (relation->m_nType == relationFF)
                passed = AnyPair(*relation, succ, IsFinished);
        }
        return !passed;
    });
    return passed;
}

// Puts one work on the front, passes the walk on to later works through next, or does both,
// depending on whether it is unstarted, in progress or finished. It appends without looking for
// duplicates, so the caller must judge each work only once.
void JudgeFrontWork(const CNetworkView& net, CWork& work, CWorkPtrArray& front, std::vector<CWork*>& next)
{
    const CNode* start = net.StartNodeOf(work);
    const CNode* end = net.EndNodeOf(work);
    auto isSS = [](const CRelatLine& line) { return line.m_nType == relationSS; };
    if (!IsStarted(work)) {
        // An unstarted work is on the front only if nothing holds it back. Either way the walk
        // goes no further from it, because nothing is added to next.
        if (!StartWaiting(net, work))
            front.Add(&work);
        return;
    }
    if (!IsFinished(work)) {
        // A work in progress is on the front without further tests. Works tied to it by a relation
        // may be running at the same time, so those are queued too.
        front.Add(&work);
        // Finish-to-start successors are left out because they cannot be due while this work is
        // unfinished.
        AddPairSuccessors(net, end, [](const CRelatLine& line) { return line.m_nType != relationFS; }, next);
        const COleDateTimeSpan done = DoneOf(work);
        // Start-to-start lines are taken from the start node, and only where the lag has been
        // worked off: with 3 days done, a lag of 2 is followed and a lag of 4 is not.
        AddPairSuccessors(net, start, [&](const CRelatLine& line) { return isSS(line) && line.m_spanLag <= done; },
                          next);
        return;
    }
    // With no line leaving its end node there is nothing that could move on, so a finished work
    // here stays on the front. The count is read only after the null test.
    if (end == nullptr || end->GetOutLineCount() == 0) {
        front.Add(&work);
        return;
    }
    if (!IsPassed(net, end)) {
        front.Add(&work);
    } else {
        // The front has gone beyond this work, so it is not added itself; the works on the arrows
        // leaving its end node are judged in its place.
        ForLiveLines(end, false, [&](const CLine& line) {
            if (const CWorkLine* arrow = AsWorkArrow(&line)) {
                // A work already waiting in the next wave is judged once
                // all the same.
                if (CWork* after = net.WorkOf(*arrow))
                    next.push_back(after);
            }
            return true;
        });
    }
    // Reached by finished works whether passed or not. No lag is compared here, since the work is
    // already complete.
    AddPairSuccessors(net, start, isSS, next);
}

} // namespace

// Two calendars are at work: the work's own calendar counts the time done, and the scale only
// turns the resulting date into an x.
void BuildFrontPoints(const CGantViewDoc& doc, const CGantRowLayouter& layouter, const CCalendar& scale,
                      const CBaseProject* pFallbackOwner, CFrontPointArray& points)
{
    points.DeleteAll();
    const CNetworkView net(pFallbackOwner);
    WalkGantRows(doc, [&](int, const CSuperNode& row, int yTop, int nHeight) {
        if (!IsBarRow(row))
            return;
        // The work is dereferenced without a null test, so this relies on IsBarRow admitting only
        // rows that have one.
        CWork* work = row.GetWork();
        const CBaseProject* owner = net.OwnerOf(*work);
        if (owner == nullptr || !QualifiesForPoint(net, *work))
            return;
        // Adding working time rather than a plain span carries the point across rest days: 6 days
        // done may end more than 6 calendar days after the early start.
        const COleDateTime reached = owner->ResolveCalendar(work->GetCalendarCode())
                                         .AddWorkingTime(work->m_time.m_dtEarlyStart, DoneOf(*work));
        points.Add(new CFrontPoint(scale.DateToX(reached, FALSE), layouter.GetBarY(yTop, nHeight), work));
    });
}

void CollectStartWorks(const CVelkoryject& project, CWorkPtrArray& works)
{
    const CNetworkView net(&project);
    const INT_PTR count = project.m_arrDisplayLines.GetSize();
    // The raw pointer array is used only for the prefetch, which must stay within count; the works
    // themselves are read through the typed array below.
    const CObject* const* lines = static_cast<const CObArray&>(project.m_arrDisplayLines).GetData();
    for (INT_PTR i = 0; i < count; ++i) {
        // The lines lie scattered on the heap: ask for them a few ahead.
        if (i + Prefetch::kAhead < count)
            Prefetch::Read(lines[i + Prefetch::kAhead]);
        const CWorkLine* arrow = AsWorkArrow(project.m_arrDisplayLines.GetAt(i));
        if (arrow == nullptr || !IsLive(arrow))
            continue;
        CWork* work = net.WorkOf(*arrow);
        // A work is appended once for each live arrow that names it, so the list may hold repeats.
        if (work != nullptr && work->m_arrPredecessors.GetSize() == 0)
            works.Add(work);
    }
}

void CollectFrontWorks(const CVelkoryject& project, CWorkPtrArray& works)
{
    works.RemoveAll();
    const CNetworkView net(&project);
    CWorkPtrArray starts;
    CollectStartWorks(project, starts);
    std::vector<CWork*> wave;
    wave.reserve(static_cast<size_t>(starts.GetSize()));
    for (INT_PTR i = 0; i < starts.GetSize(); ++i)
        wave.push_back(starts.GetAt(i));
    std::vector<CWork*> next;
    // Shared by all waves, so a loop in the network eventually yields a wave with nothing new and
    // the walk ends.
    std::unordered_set<const CWork*> judged;
    while (!wave.empty()) {
        for (CWork* work : wave) {
            // Judging depends only on the work, so a second path to it
            // would change nothing but repeat it.
            if (judged.insert(work).second)
                JudgeFrontWork(net, *work, works, next);
        }
        // New works go into next and not into wave, because growing wave during the loop above
        // would invalidate its iteration. Swapping and then clearing also keeps both buffers'
        // memory for the following wave.
        wave.swap(next);
        next.clear();
    }
}

std::vector<CPoint> SelectFrontLine(const CFrontPointArray& points, const CWorkPtrArray& front)
{
    // The front list comes in wave order, but the line must follow the points' order. The front
    // therefore serves only as a lookup set while the points are walked.
    std::unordered_set<const CWork*> onFront;
    for (INT_PTR i = 0; i < front.GetSize(); ++i)
        onFront.insert(front.GetAt(i));
    std::vector<CPoint> corners;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const CFrontPoint* point = points.GetAt(i);
        if (onFront.count(point->pWork) != 0)
            corners.emplace_back(point->x, point->y);
    }
    return corners;
}

void DrawFrontLinePath(CDC* pDC, const std::vector<CPoint>& corners, int nScrollX, int nScrollY, COLORREF cr,
                       int nWidth)
{
    // The empty test also guards front() and back() below, which are undefined on an empty vector.
    if (pDC == nullptr || corners.empty())
        return;
    CPen pen(PS_SOLID, nWidth, cr);
    CPen* old = pDC->SelectObject(&pen);
    CRect clip;
    pDC->GetClipBox(&clip);
    // Starts straight above the first corner, so the line enters vertically; the last LineTo
    // leaves straight below the last corner in the same way.
    pDC->MoveTo(corners.front().x - nScrollX, 0);
    for (const CPoint& corner : corners)
        pDC->LineTo(corner.x - nScrollX, corner.y - nScrollY);
    pDC->LineTo(corners.back().x - nScrollX, clip.bottom);
    // The old pen must go back before pen is destroyed at the end of the function, since a pen
    // still selected into a context cannot be properly deleted.
    pDC->SelectObject(old);
}
