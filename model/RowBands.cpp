#include "model/RowBands.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "model/OwnedArray.h"
#include "model/TextShow.h"

namespace {

constexpr int kNoField = 39;
constexpr int kMinBand = 16;

// A band with text is never thinner than a default row.
int RaiseBand(int nHeight)
{
    return (nHeight >= 1 && nHeight < kMinBand) ? kMinBand : nHeight;
}

int Magnitude(LONG nHeight)
{
    // A font height of LONG_MIN has no magnitude that fits; such a font is
    // already absurd, so it counts as the largest height there is.
    return nHeight == std::numeric_limits<LONG>::min() ? std::numeric_limits<int>::max()
                                                        : static_cast<int>(std::labs(nHeight));
}

} // namespace

int GetLabelSlotHeight(const CTextShow& label)
{
    if (label.GetField() == kNoField)
        return 0;
    return Magnitude(label.GetLogFont()->lfHeight);
}

void GetLabelSlotHeights(const COwnedArray<CTextShow>& labels, int (&heights)[kLabelSlotCount])
{
    for (int i = 0; i < kLabelSlotCount; ++i) {
        const CTextShow* pLabel = i < labels.GetSize() ? labels.GetAt(i) : nullptr;
        heights[i] = pLabel != nullptr ? GetLabelSlotHeight(*pLabel) : 0;
    }
}

CRowBands ComputeRowBands(const int (&heights)[kLabelSlotCount])
{
    CRowBands bands;
    bands.nTop = RaiseBand(std::max({heights[0], heights[1], heights[2]}));
    bands.nBottom = RaiseBand(std::max({heights[3], heights[4], heights[5]}));
    bands.nMiddle = std::max({heights[6], heights[7], kMinBand});
    return bands;
}

int ComputeLabelRowHeight(const COwnedArray<CTextShow>& labels, const LOGFONT& tableFont)
{
    int heights[kLabelSlotCount];
    GetLabelSlotHeights(labels, heights);
    const CRowBands bands = ComputeRowBands(heights);
    // Sums in 64 bits: three absurd font heights must not wrap to a small row.
    const long long nNeeded = static_cast<long long>(bands.nTop) + bands.nMiddle + bands.nBottom;
    const long long nFont = Magnitude(tableFont.lfHeight);
    return static_cast<int>(std::min<long long>(std::max(nNeeded, nFont), std::numeric_limits<int>::max()));
}
