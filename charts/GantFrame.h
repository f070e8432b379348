#pragma once
// The window of the bar chart (横道图): eight panes in a static splitter of
// four rows and two columns. The left column holds the table-like panes, the
// right column the panes that share the time axis:
//
//   row 0   table head            top time-scale ruler
//   row 1   work table            bar chart
//   row 2   labour-row caption    labour curve
//   row 3   table head again      bottom time-scale ruler
//
// The dividers below the head row and above the bottom row stay where they
// are; the row above the bottom row takes the spare height. Table and chart
// share one vertical bar, and each column has its own horizontal bar.
//
// The labour row can be hidden. While it is, the bottom row moves up and is
// addressed as row 2: pane (2, 1) is then the bottom ruler and pane (2, 0)
// the bottom table head.

#include "platform/core/WinTypes.h"
#include "viewkit/Frame.h"
#include "viewkit/PlanSplitterWnd.h"

class CNetPlanDoc;

class CGantFrame : public CFrame {
    DECLARE_DYNCREATE(CGantFrame)
public:
    CGantFrame();
    ~CGantFrame() override;

    // Builds the splitter and its panes and lays the labour row out as the
    // main frame has it. FALSE (and no splitter) when a pane cannot be made.
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

    // The height of the chart row on a screen of this many pixels.
    static int ChartRowHeight(int nScreenHeight);

    CPlanSplitterWnd& GetSplitter() { return m_wndSplitter; }
    BOOL IsLabourHidden() const { return m_bLabourHidden; }

    // The main frame's labour-row toggle. Hiding lets the bottom row move
    // up; showing puts the labour row back 100 pixels high and refreshes the
    // document's time-scaled views. The print settings are the caller's.
    void HideLabourRow();
    void ShowLabourRow();

private:
    CNetPlanDoc* GetPlanDoc() const;

    CPlanSplitterWnd m_wndSplitter;
    BOOL m_bLabourHidden = FALSE;
};
