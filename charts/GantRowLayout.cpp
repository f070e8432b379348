/*
 * Turns the text heights of a settings record's label slots into row bands once, at construction,
 * and then answers any number of rows from them. Layout and GetBarY share the stored bands and
 * change nothing, so one layouter can serve a whole walk.
 */
#include "charts/GantRowLayout.h"

#include <algorithm>
#include <limits>

#include "model/GantSeting.h"

namespace {

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

} // namespace

CGantRowLayouter::CGantRowLayouter(const CGantSeting& setting)
{
    GetLabelSlotHeights(setting.m_labels, m_heights);
    m_bands = ComputeRowBands(m_heights);
    m_bTopText = m_heights[0] != 0 || m_heights[1] != 0 || m_heights[2] != 0;
    m_bBottomText = m_heights[3] != 0 || m_heights[4] != 0 || m_heights[5] != 0;
}

// With a top band of 12 and a middle band of 16, a row at 100 gets its bar at 100 + 12 + 8 = 120;
// nRowHeight counts just when neither band holds text.
int CGantRowLayouter::GetBarY(int yTop, int nRowHeight) const
{
    long long y = yTop;
    if (m_bTopText)
        y += static_cast<long long>(m_bands.nTop) + m_bands.nMiddle / 2;
    else if (m_bBottomText)
        y += m_bands.nMiddle / 2;
    else
        y += nRowHeight / 2;
    return ClampToInt(y);
}

CGantRowLayout CGantRowLayouter::Layout(int yTop, int nRowHeight) const
{
    CGantRowLayout layout;
    std::copy(std::begin(m_heights), std::end(m_heights), std::begin(layout.heights));
    layout.nTop = m_bands.nTop;
    layout.nMiddle = m_bands.nMiddle;
    layout.nBottom = m_bands.nBottom;
    layout.nBarY = GetBarY(yTop, nRowHeight);
    return layout;
}

int AddRowHeight(int yTop, int nRowHeight)
{
    return ClampToInt(static_cast<long long>(yTop) + std::max(nRowHeight, 0));
}
