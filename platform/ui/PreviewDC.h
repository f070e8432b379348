#pragma once
// The print preview's context: the drawing code sets up its mapping as for
// the printer and draws in printer units; the output lands on a screen
// context, scaled by a ratio and moved to the page cell's top-left corner.
// Metrics (device caps, text sizes) are the printer's.

#include "platform/ui/DeviceContext.h"

class CPreviewDC : public CDC {
public:
    CPreviewDC();
    ~CPreviewDC() override;

    // The printer whose metrics the preview answers (not owned).
    void SetAttribDC(HDC hDC);
    // The screen context the output goes to, with its clip (not owned).
    void SetOutputDC(HDC hDC);
    void ReleaseOutputDC();
    // Screen pixels per printer pixel: nNumerator / nDenominator.
    void SetScaleRatio(int nNumerator, int nDenominator);
    // Where printer pixel (0, 0) lands on the screen context, in its pixels.
    void SetTopLeftOffset(SIZE topLeft);
    // Limits the output to the printable area of the page.
    void ClipToPage();
    // Printer device pixels to screen pixels of the output context.
    void PrinterDPtoScreenDP(LPPOINT lpPoint) const;

private:
    void ApplyScale();

    int m_nNum = 1;
    int m_nDen = 1;
    SIZE m_offset{0, 0};
    // The output context's image pixels per device pixel.
    int m_nOutputNum = 1;
    int m_nOutputDen = 1;
};
