#pragma once
// The window of the logic arrow diagram: the one view, and the print
// protocol for it. Pages cut the sheet into strips of whole diagram rows
// and columns of equal width, each page drawn with its share of outline,
// title, title block and diagram; fitting to a number of pages across
// changes the diagram's logic line length, which stays changed after
// printing.

#include <vector>

#include "diagrams/PageStrips.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"
#include "viewkit/Frame.h"

class CArrowPrintSetting;
class CArrowView;
class CNetPlanDoc;
class CVelkoryject;

class CArrowFrame : public CFrame {
    DECLARE_DYNCREATE(CArrowFrame)
public:
    CArrowFrame();
    ~CArrowFrame() override;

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
    // Lengthens or shortens the logic lines so that the diagram fills the
    // pages across: a drawing more than 20 and less than 30 pixels short
    // of them stays; a wider one shortens until at least 11 pixels are free
    // (or the length reaches its least, 20); a narrower one lengthens until
    // at most 20 pixels are free, which may run past the target.
    void FitToPages(int nPagesWide);

    const std::vector<CScaleArrowPageRec>& GetPages() const { return m_arrPages; }
    CArrowView* GetArrowView() const;

    int m_nTitleHeight = 0;

private:
    CNetPlanDoc* GetPlanDoc() const;
    CVelkoryject* GetProject() const;
    CArrowPrintSetting* GetPrintSetting() const;

    // Steps of one printed page.
    void DrawBorder(CDC* pDC, CPrintInfo* pInfo);
    void DrawTitle(CDC* pDC, CPrintInfo* pInfo);
    void DrawTitleBlock(CDC* pDC, CPrintInfo* pInfo);
    void DrawDiagramStrip(CDC* pDC, CPrintInfo* pInfo);

    std::vector<CScaleArrowPageRec> m_arrPages;
    // The page being printed and the part of it still free.
    int m_nPageRow = 0;
    int m_nPageColumn = 0;
    CRect m_rcDraw;
};
