#include "platform/ui/PreviewDC.h"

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
}

void CPreviewDC::SetScaleRatio(int nNumerator, int nDenominator)
{
    if (nNumerator <= 0 || nDenominator <= 0)
        return;
    m_hDC->scaleNum = nNumerator;
    m_hDC->scaleDen = nDenominator;
}

void CPreviewDC::SetTopLeftOffset(SIZE topLeft) { m_hDC->outputOffset = QPoint(topLeft.cx, topLeft.cy); }

void CPreviewDC::ClipToPage()
{
    POINT corners[2] = {{0, 0}, {m_hDC->caps.horzRes, m_hDC->caps.vertRes}};
    PrinterDPtoScreenDP(&corners[0]);
    PrinterDPtoScreenDP(&corners[1]);
    const QRegion page(QRect(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x - 1, corners[1].y - 1)));
    m_hDC->systemClip = m_hDC->systemClip ? (*m_hDC->systemClip & page) : page;
}

void CPreviewDC::PrinterDPtoScreenDP(LPPOINT lpPoint) const
{
    if (!lpPoint)
        return;
    const DcImpl& d = *m_hDC;
    const long long x = static_cast<long long>(lpPoint->x) * d.scaleNum;
    const long long y = static_cast<long long>(lpPoint->y) * d.scaleNum;
    auto div = [&](long long n) { return static_cast<LONG>((n >= 0 ? n + d.scaleDen / 2 : n - d.scaleDen / 2) / d.scaleDen); };
    lpPoint->x = div(x) + d.outputOffset.x();
    lpPoint->y = div(y) + d.outputOffset.y();
}
