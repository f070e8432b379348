#pragma once
// The pane above or below the row annotations of the time-scaled arrow frame,
// and the pane left of the labour curve in both diagram frames. In header mode
// it is one raised header cell "分部分项" in the look of the work table's column
// titles; in caption mode it shows the labour curve's title, as the caption
// of the labour row. Screen and printer have forms of their own: the printed
// header cell is outlined white, and the printed caption follows the frame's
// print-labour switch and, in the bar-chart frame, spans the printed table.

#include "platform/core/WinTypes.h"
#include "viewkit/NetPlanView.h"
#include "viewkit/SidePanes.h"

class CGantViewDoc;

class CRowFlagHeadView : public CNetPlanView, public IRowFlagHeadPane {
    DECLARE_DYNCREATE(CRowFlagHeadView)
public:
    CRowFlagHeadView();
    ~CRowFlagHeadView() override;

    void SetHeaderMode(BYTE bHeader) override { m_bHeaderMode = bHeader; }
    BYTE GetHeaderMode() const { return m_bHeaderMode; }
    void SetInGantFrame(BYTE bInGantFrame) override { m_bInGantFrame = bInGantFrame; }
    BYTE IsInGantFrame() const { return m_bInGantFrame; }

    // Binds the project and sizes the pane; no ordinary update follows.
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // A printer by DrawForPrint, anything else by DrawForScreen.
    void OnDraw(CDC* pDC) override;
    // The window's width by the height of the time scale's header (with its
    // extension widths).
    CSize GetDrawingSize() override;

    void DrawForScreen(CDC* pDC);
    void DrawForPrint(CDC* pDC) override;

    CGantViewDoc* GetGantDoc() const { return m_pGantDoc; }

private:
    void Bind();
    // The drawing size and, with a shared bar, its horizontal range.
    void UpdateSize();
    // A first and a last node and at least one work.
    bool HasNetwork() const;
    void DrawHeaderCell(CDC* pDC, bool bPrint);
    // The labour curve's title set in the middle of rc.
    void DrawLabourTitle(CDC* pDC, const CRect& rc);
    BOOL IsLabourPrinted() const;

    BYTE m_bHeaderMode = 1;
    CGantViewDoc* m_pGantDoc = nullptr;
    BYTE m_bInGantFrame = 0;
};
