#pragma once
// The six label slots around the horizontal part of an arrow: slots 0 to 2
// above it (centre, left, right), 3 to 5 below it, one slot for each of the
// first six labels of the arrow settings. Each used slot is as wide as the
// horizontal part shared among the used slots of the busier side; its text
// wraps at words inside that width and is written in the label's font and
// colour, in the context's background mode.
//
// A painter lives for one paint. It measures a label only when the label
// can reach the context's clip box: the furthest a text of n bytes can
// reach is bounded by n + 1 lines of the font's height and n times its
// widest character, so labels far from the repainted area cost no
// measuring.

#include "model/ArrowSetting.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"

class CDC;
class CFont;

class CArrowLabelPainter {
public:
    static constexpr int kSlots = 6;
    // A slot showing this field is empty.
    static constexpr int kNoField = 39;
    // The one field a dummy arrow's slots show: its lag.
    static constexpr int kDurationField = 11;

    CArrowLabelPainter(CDC* pDC, const CTextShowArray& labels);
    ~CArrowLabelPainter();
    CArrowLabelPainter(const CArrowLabelPainter&) = delete;
    CArrowLabelPainter& operator=(const CArrowLabelPainter&) = delete;

    // The label of a slot; null for a slot beyond the list.
    const CTextShow* GetSlot(int nSlot) const;

    // The slot width for these used slots: the horizontal part's length
    // divided by the larger number of used slots above or below; 0 when
    // none is used.
    static int SlotWidth(const bool used[kSlots], CPoint fromBend, CPoint toBend);
    // Where a slot's text is anchored before it is lifted or shifted.
    static CPoint SlotAnchor(int nSlot, CPoint fromBend, CPoint toBend);

    // Writes texts[slot] for every slot whose text is given (null: the slot
    // is not used).
    void Draw(const CString* const texts[kSlots], CPoint fromBend, CPoint toBend);

    // How far beyond the horizontal part (left, top, right, bottom, as
    // distances) labels of at most maxBytes[slot] bytes can reach; 0 for a
    // slot with a negative byte count.
    CRect GetReach(const int maxBytes[kSlots]);

    // When set, every label is measured whatever the clip box; for tests
    // that prove the skipping changes nothing drawn.
    static void SetMeasureEverything(bool bAll);

private:
    struct SlotFont {
        CFont* font = nullptr;
        int lineHeight = 0;
        int byteWidth = 0;
    };
    SlotFont& FontOf(int nSlot);
    // The rectangle a text of nBytes bytes at this anchor cannot leave.
    CRect Bound(int nSlot, int nBytes, CPoint anchor);

    CDC* m_pDC;
    const CTextShowArray& m_labels;
    CRect m_clip;
    SlotFont m_fonts[kSlots];
};
