#pragma once
// Dashed polylines with a pattern of any lengths, drawn with the current pen
// of any context, whatever the pen's own style (wide pens draw solid only).
// Entries at even indexes are dashes, at odd indexes gaps, in pixels. The
// pattern runs on from segment to segment of one polyline and restarts at
// every MoveTo; without a pattern the lines are solid.

#include <vector>

#include "platform/ui/DeviceContext.h"

class CDashLine {
public:
    // The pattern is copied; the caller's array is not kept.
    CDashLine(CDC* pDC, const int* pPattern, int nCount);

    void SetPattern(const int* pPattern, int nCount);
    void MoveTo(int x, int y);
    void MoveTo(POINT point) { MoveTo(point.x, point.y); }
    void LineTo(int x, int y);
    void LineTo(POINT point) { LineTo(point.x, point.y); }
    // Goes on to (x, y) as LineTo would, the pattern running on by the same
    // steps, but draws nothing: the context's current position moves there.
    // For stretches that cannot show, so that the dashes after them stand
    // where a plain walk would put them.
    void Skip(int x, int y);

private:
    void Restart();

    CDC* m_pDC;
    int m_nIndex = 0;
    int m_nCount = 0;
    int m_nRemaining = 0;
    std::vector<int> m_pattern;
    int m_x = 0;
    int m_y = 0;
};
