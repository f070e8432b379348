#pragma once
// The window of the precedence diagram: one precedence view, and the print
// protocol for it. The sheet is cut into strips of whole box rows, the
// first starting half a row gap down; the diagram is fitted to a number of
// pages across by its column spacing, which stays changed; every page
// carries its share of the outline, the main title, the page number and a
// title block at least as tall as a node box, whose legend column shows a
// sample box of the chosen template.

#include <vector>

#include "diagrams/PageStrips.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"
#include "viewkit/Frame.h"

class CNetPlanDoc;
class CPertPrintSetting;
class CPertView;
class CVelkoryject;

// One page row of the precedence frame's pagination.
using CPertPageRec = CScaleArrowPageRec;

class CPertFrame : public CFrame {
    DECLARE_DYNCREATE(CPertFrame)
public:
    void PageSetup() override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, int* pColumns, int* pRows) override;
    void BeginPrintMode() override;
    void EndPrintMode() override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    CSize GetPictureSize() override;
    void DrawPicture(CDC* pDC) override;

    // Steps of the pagination.
    void CountPageColumns(int* pColumns);
    void Paginate(int* pRows);
    void Repaginate();
    void FitToPages(int nPagesWide);

    // The larger of 80 and the chosen template's height + 18.
    int ComputeTitleBlockHeight() const;
    const std::vector<CPertPageRec>& GetPages() const { return m_arrPages; }
    CPertView* GetPertView() const;

    int m_nTitleBlockHeight = 80;
    int m_nTitleHeight = 0;

private:
    CNetPlanDoc* GetPlanDoc() const;
    CVelkoryject* GetProject() const;
    CPertPrintSetting* GetPrintSetting() const;
    // The current template drawn without a work under "图框示例".
    void DrawSampleBox(CDC* pDC, int x1, int x2, int top, int bottom) const;

    std::vector<CPertPageRec> m_arrPages;
    // The page being printed and the part of it still free.
    int m_nPageRow = 0;
    int m_nPageColumn = 0;
    CRect m_rcDraw;
};
