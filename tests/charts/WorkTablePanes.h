#pragma once
// The table project shown as the bar-chart frame shows the table: a 4 x 2
// splitter with the heads at (0, 0) and (3, 0), the table at (1, 0) beside
// the chart at (1, 1), the rulers at (0, 1) and (3, 1). The table owns the
// horizontal bar of its column, the chart that of its column and the
// vertical bar of their row. Input goes through the window system.

#include <string>

#include "charts/TableHeadView.h"
#include "model/Calendar.h"
#include "model/GroupTerm.h"
#include "model/SuperNode.h"
#include "charts/WorkTableView.h"
#include "platform/ui/SyntheticInput.h"
#include "tests/charts/WorkTableFixture.h"

namespace charttest {

class TableFixture : public TableProject {
public:
    using TableProject::TableProject;

    // The panes in a window of the size given (the left column nTableWidth
    // wide), after their first updates. (the left column nTableWidth
    // wide), after their first updates.
    CWorkTableView& ShowTable(int nTableWidth = 300, int nWidth = 700, int nHeight = 400)
    {
        host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, RECT{50, 50, 50 + nWidth, 50 + nHeight},
                      nullptr, 0);
        splitter.CreateStatic(&host, 4, 2);
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        const int nRuler = Project().GetTimeScale()->GetScaleSize(TRUE).cy;
        splitter.CreateView(0, 0, RUNTIME_CLASS(CTableHeadView), SIZE{nTableWidth, nRuler}, &context);
        splitter.CreateView(0, 1, RUNTIME_CLASS(CCalandarView), SIZE{400, nRuler}, &context);
        splitter.CreateView(1, 0, tableClass, SIZE{nTableWidth, 200}, &context);
        splitter.CreateView(1, 1, RUNTIME_CLASS(CGantView), SIZE{400, 200}, &context);
        splitter.CreateView(2, 0, RUNTIME_CLASS(CNetPlanView), SIZE{nTableWidth, 20}, &context);
        splitter.CreateView(2, 1, RUNTIME_CLASS(CNetPlanView), SIZE{400, 20}, &context);
        splitter.CreateView(3, 0, bottomHeadClass, SIZE{nTableWidth, nRuler}, &context);
        splitter.CreateView(3, 1, RUNTIME_CLASS(CCalandarView), SIZE{400, nRuler}, &context);
        splitter.SetColumnInfo(0, nTableWidth, 0);
        splitter.SetRowInfo(0, nRuler, 0);
        splitter.SetRowInfo(2, 20, 0);
        splitter.SetRowInfo(3, nRuler, 0);
        splitter.SetPaneScrollBars(1, 1, TRUE, TRUE);
        splitter.SetPaneScrollBars(1, 0, TRUE, FALSE);
        splitter.MoveWindow(0, 0, nWidth, nHeight);
        splitter.RecalcLayout();
        head = static_cast<CTableHeadView*>(splitter.GetPane(0, 0));
        table = static_cast<CWorkTableView*>(splitter.GetPane(1, 0));
        view = static_cast<CGantView*>(splitter.GetPane(1, 1));
        bottomHead = static_cast<CTableHeadView*>(splitter.GetPane(3, 0));
        ruler = static_cast<CCalandarView*>(splitter.GetPane(0, 1));
        for (int row : {0, 3})
            static_cast<CView*>(splitter.GetPane(row, 1))->OnInitialUpdate();
        head->OnInitialUpdate();
        bottomHead->OnInitialUpdate();
        view->OnInitialUpdate();
        table->OnInitialUpdate();
        return *table;
    }

    // Input at client points of a pane (the table unless told).
    CPoint Screen(CWnd* pane, int x, int y) const
    {
        CPoint point(x, y);
        pane->ClientToScreen(&point);
        return point;
    }
    void MoveTo(int x, int y, CWnd* pane = nullptr) { SynthMouseMove(Screen(Pane(pane), x, y)); }
    void Press(int x, int y, CWnd* pane = nullptr)
    {
        MoveTo(x, y, pane);
        SynthButtonDown(MouseButton::Left, Screen(Pane(pane), x, y));
    }
    void Release(int x, int y, CWnd* pane = nullptr)
    {
        MoveTo(x, y, pane);
        SynthButtonUp(MouseButton::Left, Screen(Pane(pane), x, y));
    }
    void DoubleClick(int x, int y)
    {
        MoveTo(x, y);
        SynthDoubleClick(MouseButton::Left, Screen(table, x, y));
    }
    // A key pressed and released in the table, with the modifiers held.
    void Key(UINT nKey, bool bShift = false, bool bCtrl = false)
    {
        table->SetFocus();
        if (bShift)
            SynthKeyDown(VK_SHIFT);
        if (bCtrl)
            SynthKeyDown(VK_CONTROL);
        SynthKeyDown(nKey);
        SynthKeyUp(nKey);
        if (bCtrl)
            SynthKeyUp(VK_CONTROL);
        if (bShift)
            SynthKeyUp(VK_SHIFT);
    }

    // The display rows, one letter each: W work, G group, P sub-project, S
    // summary.
    std::string Kinds()
    {
        std::string kinds;
        for (int i = 0; i < State().GetRowCount(); ++i)
            kinds += "WGPS"[State().GetRow(i)->GetKind() & 3];
        return kinds;
    }
    // The codes of the rows' works, "-" for a row without one.
    std::string Codes()
    {
        std::string codes;
        for (int i = 0; i < State().GetRowCount(); ++i) {
            const CWork* work = State().GetRow(i)->GetWork();
            codes += (i > 0 ? " " : "") + (work != nullptr ? Text(work->m_strCode) : std::string("-"));
        }
        return codes;
    }
    // Grouping on by "分部工程" alone, its summary rows at the position given.
    void GroupByPart(int nSummaryPosition)
    {
        ScriptedDialogs dialogs;
        dialogs.On(IDD_GROUP_SET, [&](CDialogArgs& args) -> INT_PTR {
            CGantViewDoc& state = *static_cast<CGroupSetDlgArgs&>(args).m_pDoc;
            state.SetGroupingOn(TRUE);
            state.GetGroupTerms().DeleteAt(1);
            state.GetGroupTerms().GetAt(0)->m_nSummaryPosition = nSummaryPosition;
            return IDOK;
        });
        State().EditGroups();
    }
    // A work entered with its "分部工程" value.
    void AddInPart(const std::string& code, const char* part)
    {
        Add(code, 5, {}, [part](CWork& work) { work.SetWorkCodeValueAt(1, part); });
    }

    // The classes of the table and of the head below it, for tests that
    // look inside them.
    CRuntimeClass* tableClass = RUNTIME_CLASS(CWorkTableView);
    CRuntimeClass* bottomHeadClass = RUNTIME_CLASS(CTableHeadView);
    CTableHeadView* head = nullptr;
    CTableHeadView* bottomHead = nullptr;
    CWorkTableView* table = nullptr;

private:
    CWnd* Pane(CWnd* pane) const { return pane != nullptr ? pane : table; }
};

} // namespace charttest
