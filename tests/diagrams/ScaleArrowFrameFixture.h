#pragma once
// The time-scaled arrow frame in an MDI main frame over a document entered
// as a user enters one, with the panes beside the diagram registered and
// the main frame's services stubbed.

#include <gtest/gtest.h>

#include <string>

#include "charts/SidePaneClasses.h"
#include "diagrams/ScaleArrowFrame.h"
#include "model/Calendar.h"
#include "platform/ui/FakePrinter.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/WinApp.h"
#include "tests/charts/SidePaneFixture.h"

namespace scalearrowframe {

using charttest::Day;

class ScaleArrowFrameFixture : public charttest::SidePaneFixture, public ::testing::Test {
protected:
    ScaleArrowFrameFixture()
    {
        RegisterSidePaneClasses();
        NewProject(Day(2024, 1, 1));
        Add("1", 5);
        Add("2", 30, {{"1"}});
        Add("3", 12, {{"1"}});
    }
    ~ScaleArrowFrameFixture() override
    {
        if (main != nullptr && main->m_hWnd)
            main->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }

    CScaleArrowFrame* OpenFrame(CSize mainSize = CSize(1000, 1100))
    {
        main = new CMDIFrameWnd;
        if (!main->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, mainSize.cx, mainSize.cy}))
            return nullptr;
        app.m_pMainWnd = main;
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        arrows = new CScaleArrowFrame;
        if (!arrows->Create(nullptr, "arrows", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, CFrameWnd::rectDefault,
                            main, &context)) {
            arrows = nullptr;
            return nullptr;
        }
        main->MDIActivate(arrows);
        arrows->InitialUpdateFrame(&doc, TRUE);
        arrows->GetSplitter().RecalcLayout();
        return arrows;
    }

    std::string ClassAt(int row, int col)
    {
        CWnd* pane = arrows->GetSplitter().GetPane(row, col);
        return pane != nullptr ? pane->GetRuntimeClass()->m_lpszClassName : "(none)";
    }
    int RowHeight(int row)
    {
        int cur = 0, min = 0;
        arrows->GetSplitter().GetRowInfo(row, cur, min);
        return cur;
    }
    CCalendar& Scale() { return *Project().GetTimeScale(); }
    BOOL Stagger() { return Project().m_planSetting.m_arrowSetting.GetStaggerNodes(); }
    int ScaleWidth() { return Scale().GetScaleSize(Stagger()).cx; }
    CScaleArrowPrintSetting& Setting() { return Project().m_scaleArrowPrintSetting; }

    // Nineteen works over one page column, the table column hidden and the
    // labour row shown, printed with every piece of furniture: the sheet of
    // the golden first page.
    CScaleArrowFrame* OpenEveryPieceSheet()
    {
        for (int i = 4; i < 20; ++i)
            Add(std::to_string(i), 3, {{"1"}});
        frame.m_bRowFlagHidden = TRUE;
        frame.m_bLabourHidden = FALSE;
        if (OpenFrame() == nullptr)
            return nullptr;
        Setting().m_bPrintRowFlag = TRUE;
        Setting().m_bPrintLabour = TRUE;
        Setting().m_title.m_bPrintTitle = TRUE;
        Setting().m_title.m_bPageNumbers = TRUE;
        Setting().m_title.m_nBriefPlace = 2;
        return arrows;
    }
    // A 600 dpi printer, its paper 4000 printer pixels wide unless said
    // otherwise, its printable area 60 pixels in from every edge.
    static FakePrinterSetup SheetPrinter(int paperHeight = 2600, int paperWidth = 4000)
    {
        FakePrinterSetup setup;
        setup.dpiX = setup.dpiY = 600;
        setup.paperWidth = paperWidth;
        setup.paperHeight = paperHeight;
        setup.offsetX = setup.offsetY = 60;
        return setup;
    }

    CWinApp app{"Velkory"};
    CMDIFrameWnd* main = nullptr;
    CScaleArrowFrame* arrows = nullptr;
};

} // namespace scalearrowframe
