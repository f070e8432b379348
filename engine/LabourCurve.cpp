// The computed labour curve: between every two neighbouring time-scale
// positions where a work starts or finishes, the labour of the works running.

#include <algorithm>
#include <vector>

#include "model/Calendar.h"
#include "model/VelkoryProject.h"

namespace {

// What happens at one position of the scale, gathered in one pass over the
// works so that each interval needs no further look at them.
struct Position {
    int x = 0;
    int nChange = 0;            // labour starting minus labour finishing here
    const CWork* pLastStart = nullptr;  // the last work in flat order starting here
    const CWork* pLastFinish = nullptr; // the last work in flat order finishing here
};

struct Event {
    int x;
    int nWork; // flat-order index
    bool bStart;
};

} // namespace

void CBaseProject::ComputeLabourCurve()
{
    m_arrLabourCurve.DeleteAll();
    CBaseProject* root = m_pRootProject != nullptr ? m_pRootProject : this;
    auto* mainProject = dynamic_cast<CVelkoryject*>(root);
    if (mainProject == nullptr || mainProject->GetTimeScale() == nullptr)
        return;
    const CCalendar& scale = *mainProject->GetTimeScale();
    const CWorkPtrArray& works = mainProject->m_arrFlatWorks;

    std::vector<Event> events;
    events.reserve(static_cast<size_t>(works.GetSize()) * 2);
    for (INT_PTR i = 0; i < works.GetSize(); ++i) {
        const CWork* work = works.GetAt(i);
        events.push_back(Event{scale.DateToX(work->m_time.m_dtEarlyStart, FALSE), static_cast<int>(i), true});
        events.push_back(Event{scale.DateToX(work->m_time.m_dtEarlyFinish, FALSE), static_cast<int>(i), false});
    }
    // By position, and within one position in flat order, so that the last
    // work seen for a position is the last one in the flat list.
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.x != b.x ? a.x < b.x : a.nWork < b.nWork;
    });

    std::vector<Position> positions;
    for (const Event& event : events) {
        if (positions.empty() || positions.back().x != event.x)
            positions.push_back(Position{event.x});
        Position& position = positions.back();
        const CWork* work = works.GetAt(event.nWork);
        if (event.bStart) {
            position.nChange += work->GetLabour();
            position.pLastStart = work;
        } else {
            position.nChange -= work->GetLabour();
            position.pLastFinish = work;
        }
    }
    if (positions.size() < 2)
        return;

    int nTotal = 0;
    for (size_t i = 0; i + 1 < positions.size(); ++i) {
        const Position& left = positions[i];
        const Position& right = positions[i + 1];
        auto* record = new CLabourResLine;
        record->m_dtEnd = right.pLastFinish != nullptr ? right.pLastFinish->m_time.m_dtEarlyFinish
                                                      : scale.XToDate(right.x, FALSE);
        record->m_dtStart = left.pLastStart != nullptr ? left.pLastStart->m_time.m_dtEarlyStart
                                                      : scale.XToDate(left.x, FALSE);
        nTotal += left.nChange;
        record->m_nAmount = nTotal;
        m_arrLabourCurve.Add(record);
    }
}
