#pragma once
// What both arrow diagrams paint the same way around their own node
// centres and arrow points: the numbered nodes, the texts of the label
// slots, the dashed dummy arrows, and the navigation map's plain picture.

#include <functional>
#include <map>
#include <memory>

#include "diagrams/ArrowGeometry.h"
#include "diagrams/ArrowLabels.h"
#include "platform/core/LogFont.h"
#include "platform/ui/Gdi.h"

class CBaseProject;
class CDashLine;
class CDC;
class CLine;
class CNode;
class CPlanSetting;
class CRelatLine;
class CVelkoryject;
class CWork;

// Keeps a label painter installed in a view's slot for the length of one
// paint, so that the labels of every arrow share its fonts.
class CLabelPainterScope {
public:
    CLabelPainterScope(CArrowLabelPainter*& slot, CDC* pDC, const CTextShowArray& labels);
    ~CLabelPainterScope();
    CLabelPainterScope(const CLabelPainterScope&) = delete;
    CLabelPainterScope& operator=(const CLabelPainterScope&) = delete;

private:
    CArrowLabelPainter*& m_slot;
    CArrowLabelPainter m_painter;
    CArrowLabelPainter* m_previous;
};

// Nodes of one paint: the ellipse in the critical or normal colour, the
// milestone flag before it, and the number in a font of the number face
// sized to the radii and the digits.
class CNodePainter {
public:
    CNodePainter(CDC* pDC, const CPlanSetting& setting, const LOGFONT& numberFont, int rx, int ry);
    void Draw(const CNode& node, const CRect& rect, BOOL bMilestone);

private:
    CDC* m_pDC;
    CPen m_critical;
    CPen m_normal;
    LOGFONT m_lfNumber;
    int m_nRadiusX;
    int m_nRadiusY;
    std::map<int, std::unique_ptr<CFont>> m_fonts;
};

// The texts of a work's label slots (null: a slot not used).
void WorkLabelTexts(const CBaseProject& project, const CTextShowArray& labels, CWork* pWork,
                    CString (&texts)[CArrowLabelPainter::kSlots], const CString* (&used)[CArrowLabelPainter::kSlots]);
// A dummy arrow's lag in whole days in the slots that show the duration;
// FALSE, no slot used, for a lag of zero.
BOOL LagLabelTexts(const CTextShowArray& labels, const CRelatLine& dummy, CString& text,
                   const CString* (&used)[CArrowLabelPainter::kSlots]);

// Label drawing of both arrow views: through the painter a repaint shares
// (pShared), or through one of its own for a single arrow.
void PaintArrowLabels(CDC* pDC, CArrowLabelPainter* pShared, const CTextShowArray& labels,
                      const CString* const texts[CArrowLabelPainter::kSlots], CPoint fromBend, CPoint toBend);
void PaintWorkLabels(CDC* pDC, CArrowLabelPainter* pShared, const CBaseProject& project, const CTextShowArray& labels,
                     CWork* pWork, CPoint fromBend, CPoint toBend);
void PaintLagLabels(CDC* pDC, CArrowLabelPainter* pShared, const CTextShowArray& labels, const CRelatLine& dummy,
                    CPoint fromBend, CPoint toBend);

// The dashed body of a dummy arrow (pattern 3, 3 in the colour, 1 pixel):
// each leg drawn by dashedLeg (the dash standing at the leg's start, inside
// an open path) when its band is visible, and the horizontal part between
// the bends, whole from the from-bend (bClipHorizontal: cut to the clip
// box first); then its head.
void DrawDashedRelation(CDC* pDC, const CArrowPoints& p, COLORREF cr, BOOL bClipHorizontal,
                        const std::function<void(CDashLine& dash, int x, int y1, int y2)>& dashedLeg);

// The whole network at the context's origin for the navigation map: every
// node a plain 1-pixel ellipse, every work arrow its four-point polyline in
// the work's colour and width with its head, every dummy dashed with its
// head; no numbers, labels or bridges.
void DrawArrowOverview(CDC* pDC, const CVelkoryject& project, const CArrowGeometry& geometry,
                       const std::function<BOOL(CLine*, CArrowPoints&)>& workPoints,
                       const std::function<COLORREF(const CWork&, int& nWidth)>& workColour);
