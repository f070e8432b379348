#include "charts/LabourCurveOutline.h"

#include "model/Calendar.h"

namespace {

int AmountY(const CLabourCurveFrame& frame, int nAmount)
{
    // The product is whole, the division is not.
    const long long product = static_cast<long long>(frame.nBottom - frame.nTopY) * nAmount;
    return frame.nBottom - static_cast<int>(static_cast<double>(product) / frame.nMaxAmount);
}

int DateX(const CLabourCurveFrame& frame, const COleDateTime& date)
{
    return frame.pScale->DateToX(date, frame.bUseExtends) - frame.nOriginX;
}

} // namespace

std::vector<CPoint> BuildLabourCurveOutline(const CLabourResLineArray& records, const CLabourCurveFrame& frame)
{
    std::vector<CPoint> points;
    if (records.GetSize() == 0 || frame.pScale == nullptr || frame.nMaxAmount <= 0)
        return points;
    points.reserve(static_cast<size_t>(records.GetSize()) * 2 + 3);
    const CLabourResLine* first = records.GetAt(0);
    const int firstY = AmountY(frame, first->m_nAmount);
    points.emplace_back(DateX(frame, first->m_dtStart), firstY);
    int lastX = DateX(frame, first->m_dtEnd);
    points.emplace_back(lastX, firstY);
    // Every further record starts where the one before ended.
    for (INT_PTR i = 1; i < records.GetSize(); ++i) {
        const CLabourResLine* record = records.GetAt(i);
        const int y = AmountY(frame, record->m_nAmount);
        points.emplace_back(lastX, y);
        lastX = DateX(frame, record->m_dtEnd);
        points.emplace_back(lastX, y);
    }
    points.emplace_back(lastX, frame.nBottom);
    points.emplace_back(frame.nAxisX, frame.nBottom);
    points.push_back(points.front());
    return points;
}

void DropHiddenCorners(std::vector<CPoint>& points, int nLeft, int nRight)
{
    // A corner stays when it is visible or when a neighbour is: the edges
    // into the visible part keep their ends, and a run of hidden corners
    // shrinks to its first and last, joined by an edge on the same side.
    auto side = [&](const CPoint& p) { return p.x < nLeft ? -1 : (p.x > nRight ? 1 : 0); };
    std::vector<CPoint> kept;
    kept.reserve(points.size());
    const size_t count = points.size();
    for (size_t i = 0; i < count; ++i) {
        const int here = side(points[i]);
        if (here != 0 && i > 0 && i + 1 < count && side(points[i - 1]) == here && side(points[i + 1]) == here)
            continue;
        kept.push_back(points[i]);
    }
    points = std::move(kept);
}
