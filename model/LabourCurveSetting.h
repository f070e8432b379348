#pragma once
// How the labour curve pane under the time-scaled diagrams looks and which of
// the project's two labour lists it shows. Stored inside the plan settings.

#include "platform/core/LogFont.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CArchive;

class CLabourCurveSetting
{
public:
    CLabourCurveSetting();
    virtual ~CLabourCurveSetting() = default;
    virtual void Serialize(CArchive& ar);

    int m_nVersion;
    CString m_strTitle;
    int m_nFillPattern;   // hatch style index of the area under the curve
    int m_nLayerHeight;   // pixels
    LOGFONT m_lfTitle;
    COLORREF m_crTitle;
    COLORREF m_crAxis;
    COLORREF m_crCurve;
    COLORREF m_crFill;
    BOOL m_bFill;
    int m_nDrawMode;      // 0 hand-entered ranges, 1 computed curve
};
