#pragma once
// How the bar chart draws each work: which lines and points it shows, the
// twelve end-point markers and the labels around a bar. Stored inside the
// plan settings.

#include "model/Shape.h"
#include "model/TextShow.h"
#include "platform/core/Object.h"
#include "model/OwnedArray.h"
#include "platform/core/WinTypes.h"

using CTextShowArray = COwnedArray<CTextShow>;
using CShapeArray = COwnedArray<CShape>;

class CGantSeting : public CObject
{
    DECLARE_SERIAL(CGantSeting)
public:
    // Both lists empty and every switch off; a new project calls SetDefaults,
    // a loaded one takes everything from its file.
    CGantSeting();
    CGantSeting(const CGantSeting&) = delete;
    CGantSeting& operator=(const CGantSeting&) = delete;
    void Serialize(CArchive& ar) override;

    // Appends the twelve markers and eight labels of a new project and sets
    // the nine switches.
    void SetDefaults();

    DWORD m_nVersion;
    BOOL m_bRestDays;
    BOOL m_bRelationLines;
    BOOL m_bFrontLine;
    BOOL m_bWorkLine;
    BOOL m_bStartPoint;
    BOOL m_bEndPoint;
    BOOL m_bFinalPoint;
    BOOL m_bFloatLine;
    BOOL m_bEndMark;
    CTextShowArray m_labels;    // owned; entry i is label slot i
    CShapeArray m_markers;      // owned; twelve end-point markers
    int m_nFurther[5];          // stored and loaded only
};
