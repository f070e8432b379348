#pragma once
// A document whose main project is built through the editing operations,
// shown in a time-scaled arrow view inside a plain frame, with the main
// frame's services stubbed so the view updates and paints.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "diagrams/ScaleArrowView.h"
#include "model/Calendar.h"
#include "model/CalendarData.h"
#include "model/NetPlanDoc.h"
#include "model/WorkLine.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MainFrameServices.h"
#include "model/WorkDialogArgs.h"
#include "tests/support/EditingBuilder.h"
#include "tests/support/ScriptedDialogs.h"

namespace scalearrowtest {

inline COleDateTime Day(int y, int m, int d) { return COleDateTime(y, m, d, 0, 0, 0); }

inline std::string Text(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

class ScaleArrowFixture : public ::testing::Test {
protected:
    ScaleArrowFixture()
    {
        doc.m_bAutoDelete = FALSE;
        frame.m_bAutoDelete = FALSE;
        Project().InitNewProject();
        StartOn(Day(2024, 1, 1));
    }

    void TearDown() override
    {
        if (frame.GetSafeHwnd() != nullptr)
            frame.DestroyWindow();
    }

    CVelkoryject& Project() { return doc.GetProject(); }
    CCalendarData& Calendar() { return *Project().FindCalendar("1"); }
    CCalendar& Scale() { return *Project().GetTimeScale(); }
    CArrowSetting& Arrows() { return Project().m_planSetting.m_arrowSetting; }

    // Every recalculation starts the calendars' range, and so the time
    // scale, at the plan start.
    void StartOn(const COleDateTime& planStart)
    {
        Project().m_planInfo.SetPlanStart(planStart);
        Calendar().SetRange(planStart, COleDateTimeSpan(400.0));
    }

    void WeekendsOff()
    {
        for (auto& week : Calendar().m_nWeekPatterns) {
            week[0] = 0; // Sunday
            week[6] = 0; // Saturday
        }
    }

    // Day unit at that width; the lead-in follows the width.
    void DayScale(int nWidth) { Scale().RestoreScale(CCalendar::unitDay, nWidth); }

    CScaleArrowView& OpenView(int cx = 900, int cy = 500)
    {
        EXPECT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, cx + 40, cy + 60}));
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CScaleArrowView);
        context.m_pCurrentDoc = &doc;
        view = static_cast<CScaleArrowView*>(frame.CreateView(&context, AFX_IDW_PANE_FIRST));
        view->MoveWindow(0, 0, cx, cy);
        view->OnInitialUpdate();
        return *view;
    }

    // Edits a work through the work dialog, which makes the change.
    void Edit(const char* code, const std::function<void(CWork&)>& change)
    {
        ScriptedDialogs dialogs;
        dialogs.On(IDD_WORK_INFO, [&change](CDialogArgs& args) -> INT_PTR {
            change(*static_cast<CWorkDialogArgs&>(args).m_pWork);
            return IDOK;
        });
        ASSERT_TRUE(Project().EditWork(&W(code)));
    }
    // Records that much working time done.
    void Progress(const char* code, double days)
    {
        ASSERT_TRUE(Project().SetWorkProgressByDrag(code, COleDateTimeSpan(days)));
    }

    CWork& W(const char* code) { return *Project().FindWork(code); }
    CWorkLine& Arrow(const char* code)
    {
        return *static_cast<CWorkLine*>(Project().m_arrLines.GetAt(W(code).m_nLineIndex));
    }
    // Pieces of a work as "k<kind> <from>-<to>" in the order they were made,
    // working pieces with " p<progress x>".
    std::vector<std::string> Pieces(const char* code)
    {
        std::vector<std::string> out;
        const CBarSegmentArray& pieces = W(code).m_extra[0].m_arrSegments;
        for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
            const CBarSegment* p = pieces.GetAt(i);
            char text[64];
            std::snprintf(text, sizeof text, "k%d %d-%d", p->m_nKind, p->m_nXFrom, p->m_nXTo);
            out.emplace_back(text);
            if (p->m_nKind == CBarSegment::kindWorking)
                out.back() += " p" + std::to_string(p->m_nProgressX);
        }
        return out;
    }

    CMainFrameServicesStub services;
    CNetPlanDoc doc;
    CFrameWnd frame;
    CScaleArrowView* view = nullptr;
    EditingBuilder builder{doc.GetProject()};
};

} // namespace scalearrowtest
