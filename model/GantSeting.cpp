/*
 * Holds the bar chart's drawing switches, end-point markers and labels, and moves them to and from
 * an archive. The constructor leaves the switches off and the lists empty; after that either
 * SetDefaults fills them or Serialize loads them. SetDefaults appends without clearing, so a
 * second call on the same object would double both lists.
 */
#include "model/GantSeting.h"

#include "model/Flag.h"
#include "model/Quadrangle.h"
#include "model/RecordIo.h"
#include "model/Rriangle.h"

IMPLEMENT_SERIAL(CGantSeting, CObject, VERSIONABLE_SCHEMA | 1)

CGantSeting::CGantSeting()
    : m_nVersion(4),
      m_bRestDays(0),
      m_bRelationLines(0),
      m_bFrontLine(0),
      m_bWorkLine(0),
      m_bStartPoint(0),
      m_bEndPoint(0),
      m_bFinalPoint(0),
      m_bFloatLine(0),
      m_bEndMark(0),
      m_nFurther{0, 0, 0, 0, 0}
{
}

void CGantSeting::SetDefaults()
{
    // Column by column of the end-point picker: start, end, milestone and
    // mark, each with early, late and actual dates.
    struct Marker {
        int kind;   // 0 triangle, 1 quadrangle, 2 flag
        COLORREF colour;
        int factor;
    };
    // COLORREF keeps blue in the high byte, so 0x00FFFF is yellow and 0xFF0000 blue. The end
    // triangles repeat the start colours and differ only in their negative size factors.
    static const Marker kMarkers[] = {
        {0, 0x00FFFF, 1},  {0, 0x00FF00, 1},  {0, 0xFF0000, 1},  {0, 0x00FFFF, -1},
        {0, 0x00FF00, -1}, {0, 0xFF0000, -1}, {1, 0xFF00FF, 1},  {1, 0xFF00FF, 1},
        {1, 0xFF00FF, 1},  {2, 0xFF00FF, 1},  {2, 0xFF00FF, 1},  {2, 0xFF00FF, 1},
    };
    for (const Marker& m : kMarkers) {
        CShape* pShape = nullptr;
        switch (m.kind) {
        case 0: pShape = new CRriangle; break;
        case 1: pShape = new CQuadrangle; break;
        default: pShape = new CFlag; break;
        }
        pShape->SetColour(m.colour);
        pShape->SetSize(m.factor, m.factor);
        pShape->SetOutline(1);
        // The place in the list identifies the marker: the late end point is entry 3 * 1 + 1 = 4,
        // the green triangle with factor -1.
        m_markers.Add(pShape);
    }
    // (position, field): only the work name right of the bar shows by default.
    static const int kLabels[][2] = {{0, 39}, {2, 39}, {3, 39}, {1, 39}, {4, 39}, {5, 39}, {8, 39}, {9, 1}};
    // Slot and position are different numbers: slot 1 holds position 2, while position 1 sits in
    // slot 3.
    for (const auto& label : kLabels) {
        auto* pLabel = new CTextShow;
        pLabel->SetPosition(label[0]);
        pLabel->SetField(label[1]);
        pLabel->SetFormat(-1);
        m_labels.Add(pLabel);
    }
    m_bRestDays = 1;
    m_bRelationLines = 1;
    m_bFrontLine = 0;
    m_bWorkLine = 1;
    m_bStartPoint = 1;
    m_bEndPoint = 1;
    m_bFinalPoint = 0;
    m_bFloatLine = 0;
    m_bEndMark = 0;
}

void CGantSeting::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(4);
        for (int n : m_nFurther)
            RecordIo::WriteI32(ar, n);
        // This order must match the switches table used for loading, since the record holds bare
        // values.
        for (BOOL b : {m_bRestDays, m_bRelationLines, m_bFrontLine, m_bWorkLine, m_bStartPoint, m_bEndPoint,
                       m_bFinalPoint, m_bFloatLine, m_bEndMark})
            RecordIo::WriteI32(ar, b);
    } else {
        const DWORD nVersion = RecordIo::ReadVersion(ar);
        if (nVersion < 1 || nVersion > 4)
            RecordIo::ThrowUnknownVersion();
        for (int& n : m_nFurther)
            n = RecordIo::ReadI32(ar);
        // Each version added switches at the end of the row; the ones a
        // record lacks keep their values.
        BOOL* const switches[] = {&m_bRestDays, &m_bRelationLines, &m_bFrontLine, &m_bWorkLine, &m_bStartPoint,
                                  &m_bEndPoint, &m_bFinalPoint, &m_bFloatLine, &m_bEndMark};
        // Indexed by version, which the range check above keeps within 1 to 4; entry 0 is filler.
        // A version 2 record gives 3, so the loop reads rest days, relation lines and front line
        // and leaves the other six switches alone.
        static const int kSwitchesByVersion[] = {0, 2, 3, 7, 9};
        for (int i = 0; i < kSwitchesByVersion[nVersion]; ++i)
            *switches[i] = RecordIo::ReadI32(ar);
    }
    m_labels.Serialize(ar);
    m_markers.Serialize(ar);
}
