/*
 * Turns a parsed description into project data in three stages: a new project with its calendars,
 * a check and sort of the works and relations, and the entry of the works in the sorted order. The
 * sort deals in positions within description.works, so index, predecessors, successors, waiting
 * and order share one numbering. Values reach the model through registered dialog answers, which
 * DialogsScope installs just around the call that asks for them. A failure returns at once with
 * its reason in error.
 */
#include "tools/prjtool/ProjectBuild.h"

#include <cstddef>
#include <functional>
#include <map>
#include <queue>
#include <vector>

#include "engine/UndoBatch.h"
#include "model/CalendarData.h"
#include "model/NetPlanDoc.h"
#include "model/PreRelat.h"
#include "model/ProjectDialogs.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "model/WorkDialogArgs.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ModalDialogs.h"
#include "platform/core/TextCodec.h"

namespace {

std::string At(int line, const std::string& why) { return "line " + std::to_string(line) + ": " + why; }

// Takes the length from the string itself, so the map tells codes apart byte by byte, in their GBK
// form.
std::string Key(const CString& code) { return std::string(code.GetString(), static_cast<size_t>(code.GetLength())); }

// Puts the previous dialogs back on every way out.
class DialogsScope {
public:
    // The pointer is borrowed: the registry has to outlive the scope, so it is declared before it.
    explicit DialogsScope(IModalDialogs* dialogs) : m_previous(SetModalDialogs(dialogs)) {}
    ~DialogsScope() { SetModalDialogs(m_previous); }
    DialogsScope(const DialogsScope&) = delete;
    DialogsScope& operator=(const DialogsScope&) = delete;

private:
    IModalDialogs* m_previous;
};

} // namespace

// error is written on failure alone. The new project and its calendars are already in doc when the
// works are checked, so a caller that gets false holds a partly built document.
bool BuildProject(CNetPlanDoc& doc, const ProjectDescription& description, std::string& error)
{
    const ProjectLine& p = description.project;
    CModalDialogRegistry dialogs;
    dialogs.Register(IDD_PROJECT_INFO, [&p](CDialogArgs& args) -> INT_PTR {
        auto& info = static_cast<CProjectInfoDlgArgs&>(args);
        info.m_strProjectName = p.name;
        info.m_dtPlanStart = p.start;
        // The choice in the dialog runs opposite to timeUnit: a day (1) is index 0, an hour (0) is
        // index 1.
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
    // The unit is read back from the project, so the durations below follow what it took. With
    // hours, dur=12 becomes 12 * 1/24 = 0.5 days.
    const int unit = project.GetTimeUnit();
    const double unitDays = unit == 1 ? 1.0 : 1.0 / 24.0;

    for (const CalendarLine& c : description.calendars) {
        // A code the new project already has changes that calendar in place, and its name stays
        // unless the line gives one.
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
            // The flag turns round here: rest=sat,sun gives 0 1 1 1 1 1 0, Sunday first, in each
            // pattern. A line without rest makes all seven days working days.
            for (int day = 0; day < 7; ++day)
                pattern[day] = c.restDays[day] ? 0 : 1;
        }
    }

    // The description is checked first, so the project sees only what it
    // can take.
    std::map<std::string, std::size_t> index; // work code -> position in the description
    for (std::size_t i = 0; i < description.works.size(); ++i) {
        const WorkLine& w = description.works[i];
        // emplace keeps the first entry and reports the second. The comma expression sets error
        // and then returns false.
        if (!index.emplace(Key(w.code), i).second)
            return error = At(w.line, "work " + Utf8FromGbk(w.code) + " exists already"), false;
        // The description's calendars are in the project by now. A work line without cal asks for
        // calendar "1", which must exist too.
        if (project.FindCalendar(w.calendar) == nullptr)
            return error = At(w.line, "no calendar " + Utf8FromGbk(w.calendar)), false;
    }
    // Each work's predecessors, in the order of their relation lines.
    std::vector<std::vector<const RelationLine*>> predecessors(description.works.size());
    std::vector<std::vector<std::size_t>> successors(description.works.size());
    for (const RelationLine& r : description.relations) {
        const auto pred = index.find(Key(r.predecessor));
        const auto succ = index.find(Key(r.successor));
        if (pred == index.end() || succ == index.end())
            return error = At(r.line, "no work " + Utf8FromGbk(pred != index.end() ? r.successor : r.predecessor)),
                   false;
        if (pred->second == succ->second)
            return error = At(r.line, "a work cannot follow itself"), false;
        // Only a repeat in the same direction is caught here; A before B together with B before A
        // passes and fails below as a loop.
        for (const RelationLine* earlier : predecessors[succ->second]) {
            if (earlier->predecessor == r.predecessor)
                return error = At(r.line, "the two works are related already"), false;
        }
        // The pointers lead into description.relations, which does not change during the build.
        // One entry in each list per relation keeps the countdown in waiting exact.
        predecessors[succ->second].push_back(&r);
        successors[pred->second].push_back(succ->second);
    }

    // Works go in as a planner would enter them: each after all of its
    // predecessors, with its predecessor relations entered in the work
    // dialog, through the operation that adds an unconnected work. Among the
    // works that may go next, the one described first goes first.
    std::vector<std::size_t> waiting(description.works.size());
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> ready;
    for (std::size_t i = 0; i < description.works.size(); ++i) {
        waiting[i] = predecessors[i].size();
        if (waiting[i] == 0)
            ready.push(i);
    }
    std::vector<std::size_t> order;
    // With works A, B, C at 0, 1, 2 and the relation C to A, ready starts as {1, 2}. B goes first,
    // then C, which brings waiting[0] down to 0 and releases A: the order is 1, 2, 0.
    while (!ready.empty()) {
        const std::size_t i = ready.top();
        ready.pop();
        order.push_back(i);
        for (std::size_t next : successors[i]) {
            if (--waiting[next] == 0)
                ready.push(next);
        }
    }
    // A work in a loop, or behind one, never gets down to zero and so is missing from order.
    if (order.size() != description.works.size())
        return error = "the relations form a loop", false;

    // One undo step for the whole build, taken when the batch closes.
    CUndoBatch batch(project);
    for (std::size_t i : order) {
        const WorkLine& w = description.works[i];
        CModalDialogRegistry workDialog;
        workDialog.Register(IDD_WORK_INFO, [&](CDialogArgs& args) -> INT_PTR {
            CWork* work = static_cast<CWorkDialogArgs&>(args).m_pWork;
            work->m_strCode = w.code;
            work->m_info.m_strName = w.name;
            work->m_nType = w.type;
            work->SetCalendarCode(w.calendar);
            work->m_time.m_spanPlanDuration = COleDateTimeSpan(w.duration * unitDays);
            work->m_time.m_spanRemaining = COleDateTimeSpan(w.duration * unitDays);
            // FindWork can find each predecessor because order has put it into the project in an
            // earlier pass.
            for (const RelationLine* r : predecessors[i]) {
                auto* relation = new CPreRelat(project.FindWork(r->predecessor), r->type,
                                               COleDateTimeSpan(r->lag * unitDays));
                work->m_arrPredecessors.Add(relation);
            }
            return IDOK;
        });
        // Declared after workDialog, so the previous dialogs are back before the registry and its
        // handler go.
        DialogsScope scope(&workDialog);
        if (project.AddNewWork(-1) == nullptr)
            return error = At(w.line, "the project refused work " + Utf8FromGbk(w.code)), false;
    }
    doc.SetModifiedFlag(TRUE);
    return true;
}
