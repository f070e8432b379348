#pragma once
// A document made as a user makes one (a new project through its
// information dialog, calendars through the calendar dialog, works through
// the work dialog) with the bar chart hosted as the bar-chart frame hosts
// it: pane (1, 1) of a splitter, below a ruler and right of a table pane,
// owning the column's horizontal and the row's vertical bar. The main
// frame's services are the recording stub.

#include <functional>
#include <string>
#include <vector>

#include "charts/GantView.h"
#include "engine/SettingsDialogs.h"
#include "model/GantSeting.h"
#include "model/CalendarData.h"
#include "model/SubProjectDialogArgs.h"
#include "platform/core/CompoundFile.h"
#include "platform/core/FileDialogs.h"
#include "model/NetPlanDoc.h"
#include "model/SuperNodes.h"
#include "model/ProjectDialogs.h"
#include "model/VelkoryProject.h"
#include "model/WorkDialogArgs.h"
#include "platform/ui/MainFrameServices.h"
#include "tests/support/EditingBuilder.h"
#include "tests/support/OneFileDialog.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "viewkit/CalandarView.h"
#include "viewkit/PlanSplitterWnd.h"

namespace charttest {

inline COleDateTime Day(int y, int m, int d)
{
    return COleDateTime(y, m, d, 0, 0, 0);
}

inline std::string Text(const CString& text)
{
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

class ChartFixture {
public:
    ChartFixture() { doc.m_bAutoDelete = FALSE; }
    ~ChartFixture() { host.DestroyWindow(); }
    ChartFixture(const ChartFixture&) = delete;
    ChartFixture& operator=(const ChartFixture&) = delete;

    CVelkoryject& Project() { return doc.GetProject(); }

    // A new project starting on the day, in days (nTimeUnitIndex 0) or hours (1).
    bool NewProject(const COleDateTime& planStart, int nTimeUnitIndex = 0)
    {
        ScriptedDialogs dialogs;
        dialogs.On(IDD_PROJECT_INFO, [&](CDialogArgs& args) -> INT_PTR {
            auto& info = static_cast<CProjectInfoDlgArgs&>(args);
            info.m_dtPlanStart = planStart;
            info.m_nTimeUnitIndex = nTimeUnitIndex;
            return IDOK;
        });
        return doc.OnNewDocument() != FALSE;
    }

    // Calendar "1" rests on Saturdays and Sundays, as the calendar dialog sets it.
    void RestOnWeekends()
    {
        ScriptedDialogs dialogs;
        dialogs.On(IDD_CALENDARS, [](CDialogArgs& args) -> INT_PTR {
            CCalendarData* calendar = nullptr;
            static_cast<CCalendarDlgArgs&>(args).m_pCalendars->Lookup("1", calendar);
            for (auto& pattern : calendar->m_nWeekPatterns) {
                pattern[0] = 0;
                pattern[6] = 0;
            }
            return IDOK;
        });
        Project().EditCalendars();
    }

    // A work entered through the work dialog; `more` enters what the
    // builder's entry does not (type, constraint, classification values).
    CWork* Add(const std::string& code, double duration, std::vector<EditingBuilder::Link> predecessors = {},
               const std::function<void(CWork&)>& more = {})
    {
        EditingBuilder::WorkSpec entry;
        entry.code = code;
        entry.duration = duration;
        entry.name = "W" + code;
        entry.predecessors = std::move(predecessors);
        ScriptedDialogs dialogs;
        dialogs.On(IDD_WORK_INFO, [&](CDialogArgs& args) -> INT_PTR {
            CWork& work = *static_cast<CWorkDialogArgs&>(args).m_pWork;
            EditingBuilder::Enter(Project(), work, entry);
            if (more)
                more(work);
            return IDOK;
        });
        return Project().AddNewWork(-1);
    }

    CWork* Work(const char* code) { return Project().FindWork(code); }

    // The bar-chart settings dialog, confirmed after the change.
    void EditChartSettings(const std::function<void(CGantSeting&)>& change)
    {
        ScriptedDialogs dialogs;
        dialogs.On(IDD_GANT_SET, [&](CDialogArgs& args) -> INT_PTR {
            change(static_cast<CGantSetDlgArgs&>(args).m_pPlanSetting->m_gantSetting);
            return IDOK;
        });
        Project().EditGantSettings();
    }

    // Brings a project file of two works ("a", a milestone, then "b") into
    // the work as an embedded, expanded sub-project, as the import command
    // does. TRUE when the project took it.
    bool EmbedSubProject(const char* code)
    {
        ChartFixture source;
        source.NewProject(Day(2024, 1, 1));
        source.Add("a", 0, {}, [](CWork& w) { w.m_nType = CWork::typeMilestone; });
        source.Add("b", 3, {{"a"}});
        const CString path = m_files.Gbk("sub.prj");
        CCompoundFile::WriteContents(path, source.doc.StoreToBytes());

        OneFile file(path);
        ScriptedDialogs dialogs;
        dialogs.On(IDD_IMPORT_MODE, [](CDialogArgs& args) -> INT_PTR {
            static_cast<CImportModeDlgArgs&>(args).m_nMode = CImportModeDlgArgs::modeEmbed;
            return IDOK;
        });
        return Project().ImportSubProject(Work(code)) != FALSE;
    }

    // Grouping on by the default terms, each group's summary row above its
    // works, as the grouping dialog sets it; then the groups' dates rolled
    // up as the work table's update does. TRUE when the dialog was taken.
    bool GroupWithSummariesOnTop()
    {
        ScriptedDialogs dialogs;
        dialogs.On(IDD_GROUP_SET, [](CDialogArgs& args) -> INT_PTR {
            CGantViewDoc& state = *static_cast<CGroupSetDlgArgs&>(args).m_pDoc;
            state.SetGroupingOn(TRUE);
            for (INT_PTR i = 0; i < state.GetGroupTerms().GetSize(); ++i)
                state.GetGroupTerms().GetAt(i)->m_nSummaryPosition = 0;
            return IDOK;
        });
        if (Project().GetGantViewDoc().EditGroups() != 1)
            return false;
        CSuperNodes& root = Project().GetGantViewDoc().GetRoot();
        COleDateTime start = Project().m_planInfo.m_dtPlanStart;
        COleDateTime finish = Project().m_planInfo.m_dtPlanEnd;
        root.RollUpDates(&start, &finish, Project().m_planInfo.m_dtPlanStart, Project().m_planInfo.m_dtPlanEnd);
        return true;
    }

    // The chart in its splitter, after its first update.
    CGantView& ShowChart(CRuntimeClass* pChartClass = RUNTIME_CLASS(CGantView))
    {
        host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, RECT{50, 50, 650, 450}, nullptr, 0);
        splitter.CreateStatic(&host, 2, 2);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        splitter.CreateView(0, 0, RUNTIME_CLASS(CNetPlanView), SIZE{100, 42}, &context);
        splitter.CreateView(0, 1, RUNTIME_CLASS(CCalandarView), SIZE{400, 42}, &context);
        splitter.CreateView(1, 0, RUNTIME_CLASS(CNetPlanView), SIZE{100, 300}, &context);
        splitter.CreateView(1, 1, pChartClass, SIZE{400, 300}, &context);
        splitter.SetColumnInfo(0, 100, 0);
        splitter.SetRowInfo(0, 42, 0);
        splitter.SetPaneScrollBars(1, 1, TRUE, TRUE);
        splitter.MoveWindow(0, 0, 600, 400);
        splitter.RecalcLayout();
        ruler = static_cast<CCalandarView*>(splitter.GetPane(0, 1));
        view = static_cast<CGantView*>(splitter.GetPane(1, 1));
        ruler->OnInitialUpdate();
        view->OnInitialUpdate();
        return *view;
    }

    // The text the chart last wrote into status pane 5.
    std::string Pane5() const { return Text(frame.GetPaneText(5)); }

private:
    TempDir m_files;

public:
    CMainFrameServicesStub frame;
    CNetPlanDoc doc;
    CWnd host;
    CPlanSplitterWnd splitter;
    CCalandarView* ruler = nullptr;
    CGantView* view = nullptr;
};

// Fixture Q: every day working, day unit at width 10 (a lead-in of six
// days), works "1" (5 days) then "2" (5 days) finish to start, default
// labels and rows of 16 pixels. x 60 is the plan start.
class QProject : public ChartFixture {
public:
    QProject()
    {
        NewProject(Day(2024, 1, 1));
        Add("1", 5);
        Add("2", 5, {{"1"}});
    }
};

// Fixture P: plan start Thursday 2007-03-15, calendar "1" resting on
// weekends, day unit at width 13 (a lead-in of five days: the scale starts
// on 03-10, and 03-15 lies at x 65).
class PProject : public ChartFixture {
public:
    PProject()
    {
        NewProject(Day(2007, 3, 15));
        RestOnWeekends();
        Project().ZoomTimeScale(13);
    }
};

} // namespace charttest
