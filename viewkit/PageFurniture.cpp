/*
 * Draws what surrounds the plan on printed pages and in pictures: background, outline, title, page
 * number and title block. Most functions take the free rectangle rc by reference, draw along its
 * edge and shrink it by what they used, so the order of calls decides the layout and what is left
 * over is for the plan itself. The page functions also take a CPagePlace, worked out by
 * PagePlaceOf, to decide what falls on this sheet of a grid of sheets; the picture functions treat
 * the whole as one sheet.
 */
#include "viewkit/PageFurniture.h"

#include <algorithm>
#include <cmath>

#include "model/Calendar.h"
#include "model/PlanSetting.h"
#include "model/TitlePrintSetting.h"
#include "model/VelkoryProject.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"

namespace {

constexpr int kRowHeight = 16;
constexpr int kPageNumberHeight = 18;
constexpr int kBlockRows = 5;

constexpr UINT kLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

void Line(CDC* pDC, int x0, int y0, int x1, int y1)
{
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
}

// Selects a font and colour for the text and puts the old ones back.
class CTextStyle {
public:
    CTextStyle(CDC* pDC, const LOGFONT& lf, COLORREF cr) : m_pDC(pDC)
    {
        m_font.CreateFontIndirect(&lf);
        m_pOldFont = pDC->SelectObject(&m_font);
        m_crOld = pDC->SetTextColor(cr);
        m_nOldMode = pDC->SetBkMode(TRANSPARENT);
    }
    // The body runs before m_font is destroyed, so the font is already out of the context when its
    // handle is deleted.
    ~CTextStyle()
    {
        m_pDC->SelectObject(m_pOldFont);
        m_pDC->SetTextColor(m_crOld);
        m_pDC->SetBkMode(m_nOldMode);
    }
    // A copy would put the old font, colour and mode back a second time.
    CTextStyle(const CTextStyle&) = delete;
    CTextStyle& operator=(const CTextStyle&) = delete;

private:
    CDC* m_pDC;
    CFont m_font;
    CFont* m_pOldFont;
    COLORREF m_crOld;
    int m_nOldMode;
};

void DrawCentredTitle(CDC* pDC, CRect rc, const CTitlePrintSetting& title)
{
    CTextStyle style(pDC, title.m_lfTitle, title.m_crTitle);
    pDC->DrawText(title.m_strTitle, &rc, kLine | DT_CENTER);
}

} // namespace

// Pages are numbered from 1, row by row. With 3 columns and 2 rows, page 5 has index 4 and lands
// in row 1, column 1, both counted from 0. Page 0 is treated as page 1, and grid sizes below 1
// become 1, which keeps the division valid.
CPagePlace PagePlaceOf(UINT nPage, int nColumns, int nRows)
{
    CPagePlace place;
    place.nColumns = std::max(1, nColumns);
    place.nRows = std::max(1, nRows);
    const int index = std::max(0, static_cast<int>(nPage) - 1);
    place.nRow = index / place.nColumns;
    place.nColumn = index % place.nColumns;
    return place;
}

void DrawPageOutline(CDC* pDC, CRect& rc, const CPagePlace& place, BOOL bEveryPage, int nWidth, COLORREF cr)
{
    CPen pen(PS_SOLID, nWidth, cr);
    CPen* oldPen = pDC->SelectObject(&pen);
    if (bEveryPage) {
        pDC->Rectangle(&rc);
        rc.DeflateRect(nWidth, nWidth);
    } else {
        // Only the outer edges of the grid are drawn, so the sheets laid side by side show one
        // common frame. A sheet in the middle gets no line and keeps its full rc.
        if (place.IsFirstRow())
            Line(pDC, rc.left, rc.top, rc.right, rc.top);
        if (place.IsLastRow())
            Line(pDC, rc.left, rc.bottom, rc.right, rc.bottom);
        if (place.IsFirstColumn()) {
            Line(pDC, rc.left, rc.top, rc.left, rc.bottom);
            rc.left += nWidth;
        }
        if (place.IsLastColumn()) {
            Line(pDC, rc.right, rc.top, rc.right, rc.bottom);
            rc.right -= nWidth;
        }
    }
    pDC->SelectObject(oldPen);
}

// The white pen covers the border only; the inside is filled with the brush selected in pDC. A
// picture of 800 x 600 returns (5, 5, 795, 595), a margin of 5 on each side.
CRect DrawPictureGround(CDC* pDC, const CSize& size)
{
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = pDC->SelectObject(&white);
    pDC->Rectangle(0, 0, size.cx, size.cy);
    pDC->SelectObject(old);
    return CRect(5, 5, size.cx - 5, size.cy - 5);
}

void DrawPictureOutline(CDC* pDC, CRect& rc, int nWidth, COLORREF cr)
{
    CPen pen(PS_SOLID, nWidth, cr);
    CPen* oldPen = pDC->SelectObject(&pen);
    // Rectangle fills as well as outlines, so this has to come before anything drawn inside rc.
    pDC->Rectangle(&rc);
    pDC->SelectObject(oldPen);
    rc.DeflateRect(nWidth, nWidth);
}

void DrawPageTitle(CDC* pDC, CRect& rc, const CPagePlace& place, int nPageWidth, int nTitleHeight,
                   const CTitlePrintSetting& title)
{
    if (!place.IsFirstRow() || !title.m_bPrintTitle)
        return;
    // The band spans all sheets of the row and is shifted left by the sheets before this one, so
    // each sheet shows its slice of one centred title. With 3 columns of width 1000, the sheet in
    // column 1 gets -1000 to 2000, whose centre is at 500 on that sheet.
    CRect band(0, 5, nPageWidth * place.nColumns, nTitleHeight);
    band.OffsetRect(-place.nColumn * nPageWidth, 0);
    DrawCentredTitle(pDC, band, title);
    rc.top += nTitleHeight;
}

void DrawPictureTitle(CDC* pDC, CRect& rc, int nTitleHeight, const CTitlePrintSetting& title)
{
    if (title.m_strTitle.IsEmpty())
        return;
    DrawCentredTitle(pDC, CRect(rc.left, rc.top, rc.right, rc.top + nTitleHeight), title);
    rc.top += nTitleHeight;
}

// Turns the zero-based place into one-based numbers, row first: row 1, column 1 of 2 x 3 reads
// "第2-2页 共2×3页".
CString PageNumberText(const CPagePlace& place)
{
    CString text;
    text.Format("第%d-%d页 共%d×%d页", place.nRow + 1, place.nColumn + 1, place.nRows, place.nColumns);
    return text;
}

// Rows count from 0 at the top of the block: with top at 100, row 2 runs from 132 to 148.
CRect TitleBlockRow(int left, int right, int top, int row)
{
    return CRect(left, top + kRowHeight * row, right, top + kRowHeight * (row + 1));
}

// Integer division rounds down at each step, and the last column takes what remains. A block from
// 0 to 1600 has w = 200 and c = 300, which puts the lines at 300, 600, 900 and 1033.
CTitleBlockColumns TitleBlockColumns(int left, int right)
{
    const int w = (right - left) / 8;
    const int c = 3 * w / 2;
    CTitleBlockColumns x;
    x.x1 = left + c;
    x.x2 = x.x1 + c;
    x.x3 = x.x2 + c;
    x.x4 = x.x3 + 2 * w / 3;
    return x;
}

// 0 selects the top left sheet, 1 the bottom right one and 2 every sheet; other values select
// none. On a single sheet 0 and 1 come to the same.
bool PageHasTitleBlock(int nPlace, const CPagePlace& place)
{
    switch (nPlace) {
    case 0:
        return place.IsFirstRow() && place.IsFirstColumn();
    case 1:
        return place.IsLastRow() && place.IsLastColumn();
    case 2:
        return true;
    default:
        return false;
    }
}

CString TotalDurationCell(const CVelkoryject& project)
{
    const double days = const_cast<CPlanInfo&>(project.m_planInfo).GetDuration().GetTotalDays();
    // An hour project counts hours; the half second keeps 1.5 days at 36
    // hours where the day fraction is stored a hair below it.
    const double value = project.m_planInfo.m_nTimeUnit == 1 ? days : days * 24 + 5.787037037037037e-6;
    CString text;
    // The cast drops the fraction, so 3.7 days reads 3, and a negative duration reads 0.
    text.Format("%d", value > 0 ? static_cast<int>(value) : 0);
    return text;
}

CString TimeUnitCell(const CVelkoryject& project)
{
    return project.m_planInfo.m_nTimeUnit == 1 ? CString("天") : CString("小时");
}

void DrawTitleBlock(CDC* pDC, CRect& rc, int nHeight, const CVelkoryject& project, const CTitlePrintSetting& title,
                    const LegendDrawer& legend)
{
    // The block takes the lowest nHeight of rc. The text rows are 16 high whatever nHeight is, so
    // the five on the right need at least 80.
    const int L = rc.left, R = rc.right, B = rc.bottom, T = B - nHeight;
    const CTitleBlockColumns x = TitleBlockColumns(L, R);
    CPen pen(PS_SOLID, 1, project.m_planSetting.GetFrameColor());
    CPen* oldPen = pDC->SelectObject(&pen);
    CTextStyle style(pDC, title.m_lfBrief, title.m_crBrief);

    Line(pDC, L, T, R, T);
    Line(pDC, L, B, R, B);
    for (int xv : {x.x1, x.x2, x.x3, x.x4})
        Line(pDC, xv, B, xv, T);
    // Lines between the five rows, and under the fifth in a block taller
    // than five rows (the precedence frame's).
    for (int y = T + kRowHeight; y < T + nHeight && y <= T + 5 * kRowHeight; y += kRowHeight)
        Line(pDC, x.x3, y, R, y);
    Line(pDC, L, T, L, B);

    // Key dates.
    const CCalendar* scale = project.GetTimeScale();
    // Without a time scale in calendar dates, the start and end captions remain but their values
    // are left blank.
    const bool dates = scale != nullptr && scale->m_bCalendarDates;
    const struct {
        const char* caption;
        CString value;
    } keys[] = {
        {"开始", dates ? project.FormatPlanStart() : CString()},
        {"结束", dates ? project.FormatPlanEnd() : CString()},
        {"总工期", TotalDurationCell(project)},
        {"时间单位", TimeUnitCell(project)},
    };
    for (int row = 0; row < 4; ++row) {
        // Caption and value share this cell, one aligned left and the other right, so a long value
        // can run into its caption.
        CRect cell = TitleBlockRow(L + 2, x.x1 - 2, T, row);
        pDC->DrawText(CString(keys[row].caption), &cell, kLine | DT_LEFT);
        if (!keys[row].value.IsEmpty())
            pDC->DrawText(keys[row].value, &cell, kLine | DT_RIGHT);
    }

    // A legend that tests false leaves the second column empty.
    if (legend)
        legend(pDC, x.x1, x.x2, T, B);

    CRect brief(x.x2, T, x.x3, B);
    brief.DeflateRect(2, 2);
    pDC->DrawText(project.m_planInfo.m_strBrief, &brief, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);

    const char* captions[kBlockRows] = {"项目名称", "施工单位", "业主单位", "监理单位", "设计单位"};
    const CString values[kBlockRows] = {project.m_planInfo.m_strProjectName, project.m_planInfo.m_strConstructionUnit,
                                        project.m_planInfo.m_strOwnerUnit, project.m_planInfo.m_strSupervisionUnit,
                                        project.m_planInfo.m_strDesignUnit};
    for (int row = 0; row < kBlockRows; ++row) {
        CRect caption = TitleBlockRow(x.x3 + 2, x.x4 - 2, T, row);
        pDC->DrawText(CString(captions[row]), &caption, kLine | DT_CENTER);
        CRect value = TitleBlockRow(x.x4 + 2, R - 2, T, row);
        pDC->DrawText(values[row], &value, kLine | DT_LEFT);
    }
    pDC->SelectObject(oldPen);
    // Done last, since the rows above were placed from the old bottom edge.
    rc.bottom -= nHeight;
}

void DrawPageTitleBlock(CDC* pDC, CRect& rc, const CPagePlace& place, int nHeight, const CVelkoryject& project,
                        const CTitlePrintSetting& title, const LegendDrawer& legend)
{
    // Confines the drawing to rc as it stands on entry. RestoreDC lifts the clipping again, while
    // the shrinking of rc stays for the caller.
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&rc);
    if (title.m_bPageNumbers) {
        CTextStyle style(pDC, title.m_lfBrief, title.m_crBrief);
        CRect line(rc.left, rc.bottom - kPageNumberHeight, rc.right, rc.bottom);
        pDC->DrawText(PageNumberText(place), &line, kLine | DT_CENTER);
        // Moves the title block above the number strip. With rc.bottom at 1000 the number takes
        // 982 to 1000, and a block 100 high then ends at 982 and leaves rc.bottom at 882.
        rc.bottom -= kPageNumberHeight;
    }
    if (PageHasTitleBlock(title.m_nBriefPlace, place))
        DrawTitleBlock(pDC, rc, nHeight, project, title, legend);
    pDC->RestoreDC(saved);
}
