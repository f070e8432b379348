/*
 * Redirects drawing done in printer pixels onto a screen context's surface. The context copies the
 * printer's caps, takes over the screen's surface and holds a clip region in surface pixels.
 * ApplyScale recomputes scale and offset whenever the ratio, the offset or the output context
 * changes. ClipToPage works from the values current at the call, so it belongs after the caps,
 * output, ratio and offset are set.
 */
#include "platform/ui/PreviewDC.h"

#include <numeric>

#include "platform/ui/DcPrivate.h"

CPreviewDC::CPreviewDC()
{
    Attach(new DcImpl);
    m_hDC->printer = true;
    m_bPrinting = TRUE;
}

CPreviewDC::~CPreviewDC() = default;

void CPreviewDC::SetAttribDC(HDC hDC)
{
    m_hAttribDC = hDC ? hDC : m_hDC;
    if (hDC)
        m_hDC->caps = hDC->caps;
}

void CPreviewDC::SetOutputDC(HDC hDC)
{
    if (!hDC) {
        ReleaseOutputDC();
        return;
    }
    m_hDC->surface = hDC->surface;
    // A screen of more pixels per device pixel takes the preview at its
    // own resolution.
    m_nOutputNum = hDC->scaleNum;
    m_nOutputDen = hDC->scaleDen;
    ApplyScale();
    // The screen context's own limits (update area, clip) stay in force.
    QRegion limit(QRect(QPoint(0, 0), hDC->surface ? hDC->surface->Size() : QSize()));
    if (hDC->systemClip)
        limit &= *hDC->systemClip;
    if (hDC->st.clip)
        limit &= *hDC->st.clip;
    m_hDC->systemClip = limit;
}

void CPreviewDC::ReleaseOutputDC()
{
    m_hDC->surface.reset();
    m_hDC->systemClip.reset();
    m_nOutputNum = m_nOutputDen = 1;
    ApplyScale();
}

void CPreviewDC::SetScaleRatio(int nNumerator, int nDenominator)
{
    // Positive values keep the divisions in ApplyScale and PrinterDPtoScreenDP valid; other ratios
    // leave the old one in force.
    if (nNumerator <= 0 || nDenominator <= 0)
        return;
    m_nNum = nNumerator;
    m_nDen = nDenominator;
    ApplyScale();
}

void CPreviewDC::SetTopLeftOffset(SIZE topLeft)
{
    m_offset = topLeft;
    ApplyScale();
}

namespace {

long long RoundDiv(long long n, long long d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); }

} // namespace

// Printer pixels reach the surface through the screen's device pixels:
// printer * ratio + offset, then times the screen's own scale.
void CPreviewDC::ApplyScale()
{
    long long num = static_cast<long long>(m_nNum) * m_nOutputNum;
    long long den = static_cast<long long>(m_nDen) * m_nOutputDen;
    // With ratio 1/6 on a screen scaled 3/2, 3/12 reduces to 1/4; an offset of 5 becomes 15/2,
    // rounded to 8.
    const long long g = std::gcd(num, den);
    m_hDC->scaleNum = static_cast<int>(num / g);
    m_hDC->scaleDen = static_cast<int>(den / g);
    m_hDC->outputOffset = QPoint(static_cast<int>(RoundDiv(static_cast<long long>(m_offset.cx) * m_nOutputNum, m_nOutputDen)),
                                 static_cast<int>(RoundDiv(static_cast<long long>(m_offset.cy) * m_nOutputNum, m_nOutputDen)));
}

void CPreviewDC::ClipToPage()
{
    POINT corners[2] = {{0, 0}, {m_hDC->caps.horzRes, m_hDC->caps.vertRes}};
    PrinterDPtoScreenDP(&corners[0]);
    PrinterDPtoScreenDP(&corners[1]);
    auto out = [&](LONG v) { return static_cast<int>(RoundDiv(static_cast<long long>(v) * m_nOutputNum, m_nOutputDen)); };
    // QRect takes its bottom-right corner as inclusive, hence the -1.
    const QRegion page(QRect(QPoint(out(corners[0].x), out(corners[0].y)), QPoint(out(corners[1].x) - 1, out(corners[1].y) - 1)));
    // Intersecting can only shrink the clip, so after a move or a new ratio SetOutputDC must
    // rebuild it before the page is clipped again.
    m_hDC->systemClip = m_hDC->systemClip ? (*m_hDC->systemClip & page) : page;
}

void CPreviewDC::PrinterDPtoScreenDP(LPPOINT lpPoint) const
{
    if (!lpPoint)
        return;
    const long long x = static_cast<long long>(lpPoint->x) * m_nNum;
    const long long y = static_cast<long long>(lpPoint->y) * m_nNum;
    auto div = [&](long long n) { return static_cast<LONG>((n >= 0 ? n + m_nDen / 2 : n - m_nDen / 2) / m_nDen); };
    lpPoint->x = div(x) + m_offset.cx;
    lpPoint->y = div(y) + m_offset.cy;
}
