/*
 * Writes up to six texts around the horizontal part of an arrow, wrapped to a width that depends
 * on how many slots are in use. Draw settles the used slots and the common width first, then takes
 * each slot in turn: it finds the anchor, drops the label if its largest possible rectangle misses
 * the clip box, and otherwise measures and writes it. Fonts are made on first use and kept until
 * the painter is destroyed, so one painter can serve many arrows cheaply.
 */
#include "diagrams/ArrowLabels.h"

#include <algorithm>
#include <cstdlib>

#include "model/TextShow.h"
#include "platform/ui/DeviceContext.h"
#include "platform/ui/Gdi.h"

namespace {

// One flag for all painters of the program, so a test that sets it has to clear it again.
bool g_bMeasureEverything = false;

bool IsAbove(int nSlot) { return nSlot < 3; }

} // namespace

void CArrowLabelPainter::SetMeasureEverything(bool bAll) { g_bMeasureEverything = bAll; }

CArrowLabelPainter::CArrowLabelPainter(CDC* pDC, const CTextShowArray& labels) : m_pDC(pDC), m_labels(labels)
{
    // The clip box is read once, in the coordinates in force now. Moving the origin or changing
    // the clip during the painter's life would make the skipping in Draw compare against an
    // outdated box.
    pDC->GetClipBox(&m_clip);
}

CArrowLabelPainter::~CArrowLabelPainter()
{
    // The painter owns these fonts. FontOf and Draw select the previous font back after use, so
    // none of them is still selected in the context here.
    for (SlotFont& f : m_fonts)
        delete f.font;
}

const CTextShow* CArrowLabelPainter::GetSlot(int nSlot) const
{
    if (nSlot < 0 || nSlot >= kSlots || nSlot >= m_labels.GetSize())
        return nullptr;
    return m_labels.GetAt(nSlot);
}

int CArrowLabelPainter::SlotWidth(const bool used[kSlots], CPoint fromBend, CPoint toBend)
{
    int above = 0;
    int below = 0;
    for (int i = 0; i < kSlots; ++i) {
        if (used[i])
            ++(IsAbove(i) ? above : below);
    }
    // Both sides get the width of the busier one. With slots 0, 1 and 3 used there are two above
    // and one below, so bends at x 100 and 300 give 100 for each slot.
    const int n = std::max(above, below);
    return n == 0 ? 0 : std::abs(toBend.x - fromBend.x) / n;
}

CPoint CArrowLabelPainter::SlotAnchor(int nSlot, CPoint fromBend, CPoint toBend)
{
    const int midX = (fromBend.x + toBend.x) / 2;
    const int midY = (fromBend.y + toBend.y) / 2;
    switch (nSlot) {
    case 0:
        return CPoint(midX, midY - 5);
    case 1:
        return CPoint(fromBend.x + 2, fromBend.y - 5);
    case 2:
        return CPoint(toBend.x - 2, toBend.y - 5);
    case 3:
        return CPoint(midX, midY + 5);
    case 4:
        return CPoint(fromBend.x + 2, fromBend.y + 5);
    default:
        return CPoint(toBend.x - 2, toBend.y + 5);
    }
}

CArrowLabelPainter::SlotFont& CArrowLabelPainter::FontOf(int nSlot)
{
    SlotFont& f = m_fonts[nSlot];
    // The metrics are taken together with the font, once per slot. The slot must have a label,
    // since GetSlot's result is used unchecked; callers test that first.
    if (f.font == nullptr) {
        f.font = new CFont;
        f.font->CreateFontIndirect(GetSlot(nSlot)->GetLogFont());
        CFont* old = m_pDC->SelectObject(f.font);
        TEXTMETRIC tm{};
        m_pDC->GetTextMetrics(&tm);
        m_pDC->SelectObject(old);
        // A wrapped line holds at least one character, and no character is
        // wider than the font's widest one nor than its height.
        f.lineHeight = static_cast<int>(tm.tmHeight + tm.tmExternalLeading) + 1;
        f.byteWidth = static_cast<int>(std::max(tm.tmMaxCharWidth, tm.tmHeight)) + 1;
    }
    return f;
}

CRect CArrowLabelPainter::Bound(int nSlot, int nBytes, CPoint anchor)
{
    const SlotFont& f = FontOf(nSlot);
    // The products are formed in 64 bits and capped at 2^28, so a very long text cannot overflow
    // the int sums with the anchor below. Ten bytes at a line height of 17 give (10 + 1) * 17 + 2
    // = 189.
    const long long height = static_cast<long long>(nBytes + 1) * f.lineHeight + 2;
    // A wrapped line is never wider than the whole text on one line.
    const long long width = static_cast<long long>(nBytes) * f.byteWidth + 2;
    const int h = static_cast<int>(std::min(height, 1LL << 28));
    const int w = static_cast<int>(std::min(width, 1LL << 28));
    CRect r;
    r.top = IsAbove(nSlot) ? anchor.y - h : anchor.y - 2;
    r.bottom = IsAbove(nSlot) ? anchor.y + 2 : anchor.y + h;
    // The remainder gives the alignment on either side of the arrow: 0 centred, 1 running right
    // from the anchor, 2 ending at it. The few extra pixels keep the bound on the generous side.
    switch (nSlot % 3) {
    case 0:
        r.left = anchor.x - w / 2 - 2;
        r.right = anchor.x + w / 2 + 2;
        break;
    case 1:
        r.left = anchor.x - 2;
        r.right = anchor.x + w;
        break;
    default:
        r.left = anchor.x - w;
        r.right = anchor.x + 2;
        break;
    }
    return r;
}

CRect CArrowLabelPainter::GetReach(const int maxBytes[kSlots])
{
    CRect reach(0, 0, 0, 0);
    for (int i = 0; i < kSlots; ++i) {
        if (maxBytes[i] < 0 || GetSlot(i) == nullptr)
            continue;
        const SlotFont& f = FontOf(i);
        const int w = maxBytes[i] * f.byteWidth + 4;
        // The extra 5 is the distance SlotAnchor puts between the arrow and the text. A byte count
        // of 0 still reserves one line.
        const int h = (maxBytes[i] + 1) * f.lineHeight + 2 + 5;
        reach.left = std::max<LONG>(reach.left, w);
        reach.right = std::max<LONG>(reach.right, w);
        if (IsAbove(i))
            reach.top = std::max<LONG>(reach.top, h);
        else
            reach.bottom = std::max<LONG>(reach.bottom, h);
    }
    return reach;
}

void CArrowLabelPainter::Draw(const CString* const texts[kSlots], CPoint fromBend, CPoint toBend)
{
    bool used[kSlots];
    // All slots are settled before any is drawn because the shared width depends on how many are
    // used, including those later skipped as out of sight.
    for (int i = 0; i < kSlots; ++i)
        used[i] = texts[i] != nullptr && GetSlot(i) != nullptr;
    const int slotWidth = SlotWidth(used, fromBend, toBend);
    for (int i = 0; i < kSlots; ++i) {
        if (!used[i])
            continue;
        const CString& text = *texts[i];
        const CPoint anchor = SlotAnchor(i, fromBend, toBend);
        if (!g_bMeasureEverything) {
            const CRect bound = Bound(i, text.GetLength(), anchor);
            CRect meet;
            if (!meet.IntersectRect(&bound, &m_clip))
                continue;
        }
        const CTextShow* label = GetSlot(i);
        CFont* oldFont = m_pDC->SelectObject(FontOf(i).font);
        const COLORREF oldColour = m_pDC->SetTextColor(label->GetTextColour());
        CRect r(anchor.x, 0, anchor.x + slotWidth, 0);
        // This call draws nothing: it wraps the text at slotWidth and returns the rectangle it
        // needs, which can be wider than the slot if a single word is. Alignment therefore uses
        // the measured size: in slot 0, a 40 x 16 text anchored at (200, 95) goes to left 180, top
        // 79.
        m_pDC->DrawText(text, &r, DT_WORDBREAK | DT_CALCRECT);
        const int w = r.Width();
        const int h = r.Height();
        int left = anchor.x;
        if (i % 3 == 0)
            left -= w / 2;
        else if (i % 3 == 2)
            left -= w;
        const int top = IsAbove(i) ? anchor.y - h : anchor.y;
        CRect place(left, top, left + w, top + h);
        m_pDC->DrawText(text, &place, DT_WORDBREAK);
        m_pDC->SetTextColor(oldColour);
        m_pDC->SelectObject(oldFont);
    }
}
