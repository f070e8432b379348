#include "tools/prjtool/ProjectBuild.h"

#include "model/CalendarData.h"
#include "model/NetPlanDoc.h"
#include "model/PosRelat.h"
#include "model/PreRelat.h"
#include "model/ProjectDialogs.h"
#include "model/Work.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ModalDialogs.h"
#include "platform/core/TextCodec.h"

namespace {

std::string At(int line, const std::string& why) { return "line " + std::to_string(line) + ": " + why; }

// Puts the previous dialogs back on every way out.
class DialogsScope {
public:
    explicit DialogsScope(IModalDialogs* dialogs) : m_previous(SetModalDialogs(dialogs)) {}
    ~DialogsScope() { SetModalDialogs(m_previous); }
    DialogsScope(const DialogsScope&) = delete;
    DialogsScope& operator=(const DialogsScope&) = delete;

private:
    IModalDialogs* m_previous;
};

} // namespace

bool BuildProject(CNetPlanDoc& doc, const ProjectDescription& description, std::string& error)
{
    const ProjectLine& p = description.project;
    CModalDialogRegistry dialogs;
    dialogs.Register(IDD_PROJECT_INFO, [&p](CDialogArgs& args) -> INT_PTR {
        auto& info = static_cast<CProjectInfoDlgArgs&>(args);
        info.m_strProjectName = p.name;
        info.m_dtPlanStart = p.start;
        info.m_nTimeUnitIndex = p.timeUnit == 1 ? 0 : 1;
        return IDOK;
    });
    {
        DialogsScope scope(&dialogs);
        if (!doc.OnNewDocument()) {
            error = At(p.line, "the project could not be created");
            return false;
        }
    }
    CVelkoryject& project = doc.GetProject();
    const int unit = project.GetTimeUnit();
    const double unitDays = unit == 1 ? 1.0 : 1.0 / 24.0;

    for (const CalendarLine& c : description.calendars) {
        CCalendarData* calendar = project.FindCalendar(c.code);
        if (calendar == nullptr) {
            calendar = new CCalendarData;
            calendar->m_strCode = c.code;
            calendar->m_nUnitMode = unit;
            project.m_mapCalendars.SetAt(c.code, calendar);
        }
        if (c.hasName)
            calendar->m_strName = c.name;
        for (auto& pattern : calendar->m_nWeekPatterns) {
            for (int day = 0; day < 7; ++day)
                pattern[day] = c.restDays[day] ? 0 : 1;
        }
    }

    for (const WorkLine& w : description.works) {
        if (project.FindWork(w.code) != nullptr)
            return error = At(w.line, "work " + Utf8FromGbk(w.code) + " exists already"), false;
        if (project.FindCalendar(w.calendar) == nullptr)
            return error = At(w.line, "no calendar " + Utf8FromGbk(w.calendar)), false;
        auto* work = new CWork;
        work->m_strCode = w.code;
        work->m_info.m_strName = w.name;
        work->m_nType = w.type;
        work->SetCalendarCode(w.calendar);
        work->m_time.m_spanPlanDuration = COleDateTimeSpan(w.duration * unitDays);
        work->m_time.m_spanRemaining = COleDateTimeSpan(w.duration * unitDays);
        for (INT_PTR i = 0; i < project.m_arrCodes.GetSize(); ++i)
            work->AddWorkCode(project.m_arrCodes.GetAt(i)->m_strName, CString());
        project.AddWorkToMap(work);
    }

    for (const RelationLine& r : description.relations) {
        CWork* pred = project.FindWork(r.predecessor);
        CWork* succ = project.FindWork(r.successor);
        if (pred == nullptr || succ == nullptr)
            return error = At(r.line, "no work " + Utf8FromGbk(pred ? r.successor : r.predecessor)), false;
        if (pred == succ)
            return error = At(r.line, "a work cannot follow itself"), false;
        for (INT_PTR i = 0; i < succ->m_arrPredecessors.GetSize(); ++i) {
            if (succ->m_arrPredecessors.GetAt(i)->m_strWorkCode == r.predecessor)
                return error = At(r.line, "the two works are related already"), false;
        }
        const COleDateTimeSpan lag(r.lag * unitDays);
        succ->m_arrPredecessors.Add(new CPreRelat(pred, r.type, lag));
        pred->m_arrSuccessors.Add(new CPosRelat(succ, r.type, lag));
    }

    if (!project.BuildWorkOrder())
        return error = "the relations form a loop", false;
    project.CalculateSchedule();
    project.Recalculate(TRUE);
    doc.SetModifiedFlag(TRUE);
    return true;
}
