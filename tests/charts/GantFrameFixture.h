#pragma once
// The bar-chart frame opened on a document as the document template opens
// it: a child of the main frame, made with the document in its creation
// context, then the first update of every pane. The main frame's services
// are the recording stub, whose labour-row flag the test sets first.

#include "charts/GantFrame.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/WinApp.h"
#include "tests/charts/SidePaneFixture.h"

namespace charttest {

class GantFrameFixture : public SidePaneFixture {
public:
    ~GantFrameFixture()
    {
        if (main != nullptr && main->m_hWnd)
            main->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }

    // The main window (whose client the child frame fills) of the size
    // given, and the bar-chart frame in it after the first update.
    CGantFrame* OpenFrame(int width = 900, int height = 1100)
    {
        main = new CMDIFrameWnd;
        if (!main->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, width, height}))
            return nullptr;
        app.m_pMainWnd = main;
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        gant = new CGantFrame;
        if (!gant->Create(nullptr, "gant", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, CFrameWnd::rectDefault, main,
                          &context)) {
            gant = nullptr;
            return nullptr;
        }
        main->MDIActivate(gant);
        gant->InitialUpdateFrame(&doc, TRUE);
        gant->GetSplitter().RecalcLayout();
        return gant;
    }

    CPlanSplitterWnd& Splitter() { return gant->GetSplitter(); }
    CWnd* Pane(int row, int col) { return Splitter().GetPane(row, col); }
    int RowHeight(int row)
    {
        int cur = 0, min = 0;
        Splitter().GetRowInfo(row, cur, min);
        return cur;
    }
    // A pane's rectangle in the splitter's client coordinates.
    CRect RectOf(int row, int col)
    {
        RECT r;
        Pane(row, col)->GetWindowRect(&r);
        Splitter().ScreenToClient(&r);
        return CRect(r);
    }

    CWinApp app{"Velkory"};
    CMDIFrameWnd* main = nullptr;
    CGantFrame* gant = nullptr;
};

} // namespace charttest
