/*
 * Works out how a printed sheet is cut into page rows and page columns. GantPageBodies first
 * shrinks the margin rectangle by the furniture of the first, middle and last page rows;
 * PaginateGantRows then fills those bodies with whole rows through CRowFiller, which remembers the
 * next row between pages. The width functions are separate arithmetic for the columns, with the
 * frame counted either in the page body or in the sheet, not in both.
 */
#include "charts/GantPagination.h"

#include <algorithm>

#include "engine/SaturatedInt.h"

namespace {

constexpr int kTitleBlockHeight = 80;
constexpr int kPageNumberHeight = 18;

// Fills a body of height room from row k on: rows are added until they
// reach the room, and the one that runs over is taken back.
// The rows from nKeepTogether on go on one page row together.
class CRowFiller {
public:
    CRowFiller(int nRows, const std::function<int(int)>& rowHeight, int nKeepTogether)
        : m_nRows(nRows), m_nKeep(nKeepTogether), m_rowHeight(rowHeight)
    {
    }

    // Continues from the rows already placed, so a second call with a larger room extends the
    // first. With rows of 40 and room 100 the sum goes 40, 80, 120, and the third row is taken
    // back, leaving 80. Rows that fill the room exactly stay.
    void Fill(long long room)
    {
        while (m_k < m_nRows) {
            m_sum += m_rowHeight(m_k++);
            if (m_sum >= room)
                break;
        }
        if (m_sum > room)
            m_sum -= m_rowHeight(--m_k);
        // Stopping inside the kept group gives up its placed part: with the group starting at row
        // 5 of 8 and a stop at 7, rows 6 and 5 go back.
        while (m_k > m_nKeep && m_k < m_nRows)
            m_sum -= m_rowHeight(--m_k);
    }
    // One row whatever its height, or the rows kept together.
    void Force()
    {
        // Needs at least one row left; the caller tests Done first.
        do
            m_sum += m_rowHeight(m_k++);
        while (m_k > m_nKeep && m_k < m_nRows);
    }
    void Restart() { m_sum = 0; }

    bool Done() const { return m_k >= m_nRows; }
    int Next() const { return m_k; }
    int Sum() const { return SaturatedInt(m_sum); }

private:
    int m_nRows;
    int m_nKeep;
    // Held by reference, so the function must outlive the filler. It is asked again for a row
    // taken back and must give the same height, or the sum drifts.
    const std::function<int(int)>& m_rowHeight;
    int m_k = 0;
    long long m_sum = 0;
};

} // namespace

CGantPageBodies GantPageBodies(const CGantPageFurniture& f)
{
    CRect a = f.rcMargin, b = f.rcMargin, c = f.rcMargin;
    const int w = f.nFrameWidth;
    if (f.bBorderEveryPage) {
        for (CRect* r : {&a, &b, &c})
            r->DeflateRect(w, w);
    } else {
        // One frame around the whole sheet costs height only on the first and last page rows; its
        // sides are added in GantSheetWidth.
        a.top += w;
        c.bottom -= w;
    }
    a.top += f.nTitleHeight;

    const bool top = f.nScalePosition == 0 || f.nScalePosition == 2;
    const bool bottom = f.nScalePosition == 1 || f.nScalePosition == 2;
    const int rh = f.nRulerHeight;
    if (f.bPrintTable || (f.bScaleEveryPage && top)) {
        for (CRect* r : {&a, &b, &c})
            r->top += rh;
    }
    if (f.bPrintChart) {
        if (f.bScaleEveryPage) {
            if (bottom)
                for (CRect* r : {&a, &b, &c})
                    r->bottom -= rh;
        } else {
            if (bottom)
                c.bottom -= rh;
            // With the table printed, the ruler's height has already come off every body above, so
            // it must not be taken twice.
            if (!f.bPrintTable && top)
                a.top += rh;
        }
    }

    switch (f.nBriefPlace) {
    case 0:
        a.bottom -= kTitleBlockHeight;
        break;
    case 1:
        c.bottom -= kTitleBlockHeight;
        break;
    case 2:
        for (CRect* r : {&a, &b, &c})
            r->bottom -= kTitleBlockHeight;
        break;
    default:
        break;
    }
    if (f.bPageNumbers)
        for (CRect* r : {&a, &b, &c})
            r->bottom -= kPageNumberHeight;
    return CGantPageBodies{a, b, c};
}

std::vector<CGantPageRec> PaginateGantRows(const CGantPageBodies& bodies, int nMarginTop, int nRows,
                                           const std::function<int(int)>& rowHeight, int nKeepTogether)
{
    std::vector<CGantPageRec> pages;
    CRowFiller rows(std::max(0, nRows), rowHeight, std::max(0, nKeepTogether));
    CRect body = bodies.rcFirst;
    // The first page row may be the last one as well.
    CRect last = bodies.rcFirst;
    // With bottoms of 700 on the first body and 620 on the last, a single page row ends at 620.
    last.bottom = std::min(bodies.rcFirst.bottom, bodies.rcLast.bottom);
    auto append = [&](const CRect& rc) { pages.push_back(CGantPageRec{rc, rows.Sum(), rc.top - nMarginTop}); };
    for (;;) {
        rows.Restart();
        const int first = rows.Next();
        const long long room = static_cast<long long>(last.bottom) - last.top;
        if (room > 0)
            rows.Fill(room);
        // Also true at once when there are no rows, which still yields one page row.
        if (rows.Done()) {
            append(last);
            return pages;
        }
        const long long full = static_cast<long long>(body.bottom) - body.top;
        // The remaining rows do not fit a last page, so this page may use its full body. If that
        // takes all of them, the next pass adds a last page row with a rows height of 0.
        if (room < full)
            rows.Fill(full);
        // Nothing was placed, so a row is forced in; otherwise the loop would never advance.
        if (rows.Next() == first)
            rows.Force();
        append(body);
        body = bodies.rcMiddle;
        last = bodies.rcLast;
    }
}

int GantPageBodyWidth(int nMarginWidth, int nFrameWidth, BOOL bBorderEveryPage)
{
    const long long width = static_cast<long long>(nMarginWidth) - (bBorderEveryPage ? 2LL * nFrameWidth : 0);
    return SaturatedInt(std::max<long long>(1, width));
}

int GantSheetWidth(int nTableWidth, int nChartWidth, int nFrameWidth, BOOL bBorderEveryPage)
{
    const long long width =
        static_cast<long long>(nTableWidth) + nChartWidth + (bBorderEveryPage ? 0 : 2LL * nFrameWidth);
    return SaturatedInt(width);
}

int GantPageColumns(int nSheetWidth, int nBodyWidth)
{
    const long long body = std::max(1, nBodyWidth);
    // Rounds up: a sheet of 2500 on bodies of 1000 gives 3499 / 1000 = 3 columns, and one of 2000
    // gives 2.
    const long long columns = (static_cast<long long>(std::max(0, nSheetWidth)) + body - 1) / body;
    return SaturatedInt(std::max<long long>(1, columns));
}
