#pragma once
// Builds small projects for model tests through the project's own public
// operations, so a fixture holds what the program itself would hold.
// Header-only: only the model's test program uses it.

#include "model/BaseProject.h"
#include "model/CalendarData.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/Work.h"
#include "platform/core/OleDateTime.h"

class ProjectBuilder {
public:
    explicit ProjectBuilder(CBaseProject& project) : m_project(project) {}

    // A work of that code with a planned duration (and remaining time) in
    // the project's unit, one empty entry per classification code.
    CWork& AddWork(const char* code, double duration = 10.0, const char* name = "")
    {
        auto* work = new CWork;
        work->m_strCode = code;
        work->m_info.m_strName = name;
        const double unit = m_project.GetTimeUnit() == 0 ? 1.0 / 24.0 : 1.0;
        work->m_time.m_spanPlanDuration = COleDateTimeSpan(duration * unit);
        work->m_time.m_spanRemaining = COleDateTimeSpan(duration * unit);
        for (INT_PTR i = 0; i < m_project.m_arrCodes.GetSize(); ++i)
            work->AddWorkCode(m_project.m_arrCodes.GetAt(i)->m_strName, CString());
        m_project.AddWorkToMap(work);
        return *work;
    }

    // Both sides of a relation: a predecessor entry in the successor and a
    // successor entry in the predecessor, with the same type and lag.
    ProjectBuilder& Relate(const char* predecessor, const char* successor, int type = relationFS,
                           double lagUnits = 0.0)
    {
        CWork* pred = m_project.FindWork(predecessor);
        CWork* succ = m_project.FindWork(successor);
        const double unit = m_project.GetTimeUnit() == 0 ? 1.0 / 24.0 : 1.0;
        const COleDateTimeSpan lag(lagUnits * unit);
        succ->m_arrPredecessors.Add(new CPreRelat(pred, type, lag));
        pred->m_arrSuccessors.Add(new CPosRelat(succ, type, lag));
        return *this;
    }

    // A calendar in the project's unit with every unit working.
    CCalendarData& AddCalendar(const char* code, const char* name)
    {
        auto* calendar = new CCalendarData;
        calendar->m_strCode = code;
        calendar->m_strName = name;
        calendar->m_nUnitMode = m_project.GetTimeUnit();
        delete m_project.FindCalendar(calendar->m_strCode);
        m_project.m_mapCalendars.SetAt(calendar->m_strCode, calendar);
        return *calendar;
    }

    // Saturdays and Sundays off in both week patterns.
    static void SetWeekendsOff(CCalendarData& calendar)
    {
        for (auto& pattern : calendar.m_nWeekPatterns) {
            pattern[0] = 0;
            pattern[6] = 0;
        }
    }

private:
    CBaseProject& m_project;
};
