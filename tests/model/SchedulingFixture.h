#pragma once
// A project scheduled the way the program recalculates after an edit: the
// works ordered, the forward pass giving the plan end, then the backward
// pass, the auxiliary works and the logic levels.

#include <string>

#include "model/BaseProject.h"
#include "model/CalendarData.h"
#include "model/Work.h"
#include "platform/core/OleDateTime.h"
#include "tests/support/ProjectBuilder.h"

namespace scheduling_test {

// "2024-03-04" or "2024-03-04 13:00".
inline COleDateTime Date(const char* text)
{
    COleDateTime date;
    date.ParseDateTime(text);
    return date;
}

inline std::string Text(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid)
        return "invalid";
    return date.GetHour() == 0 && date.GetMinute() == 0 ? date.Format("%Y-%m-%d").GetString()
                                                         : date.Format("%Y-%m-%d %H:%M").GetString();
}

// Spans in hours, rounded to the minute, so float rows read naturally.
inline double Hours(const COleDateTimeSpan& span)
{
    return static_cast<double>(static_cast<long long>(span.m_span * 24.0 * 60.0 + (span.m_span < 0 ? -0.5 : 0.5))) /
           60.0;
}

class ScheduledProject {
public:
    // A new project in days (time unit 1) or hours (0) with calendar "1".
    explicit ScheduledProject(const char* planStart, int nTimeUnit = 1)
    {
        project.m_planInfo.m_nTimeUnit = nTimeUnit;
        project.InitNewProject();
        project.m_planInfo.SetPlanStart(Date(planStart));
    }

    CCalendarData& DefaultCalendar() { return *project.FindCalendar("1"); }
    void WeekendsOff() { ProjectBuilder::SetWeekendsOff(DefaultCalendar()); }

    BOOL Recalculate()
    {
        const BOOL ordered = project.BuildWorkOrder();
        project.m_planInfo.m_dtPlanEnd = project.ForwardPass();
        project.BackwardPass();
        project.ScheduleAuxiliaryWorks();
        project.m_planInfo.m_nLevelCount = project.ComputeLogicLevels(0);
        return ordered;
    }

    CWork& Work(const char* code) { return *project.FindWork(code); }
    CTimeInfo& Time(const char* code) { return Work(code).m_time; }
    COleDateTime PlanEnd() const { return project.m_planInfo.GetPlanEnd(); }

    CBaseProject project;
    ProjectBuilder build{project};
};

} // namespace scheduling_test
