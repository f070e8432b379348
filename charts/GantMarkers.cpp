/*
 * Clones a marker through its runtime class, so the copy has the marker's own type, and moves only
 * that copy when drawing.
 */
#include "charts/GantMarkers.h"

#include "model/GantSeting.h"
#include "model/Shape.h"

std::unique_ptr<CShape> CopyGantMarker(const CGantSeting& setting, int n)
{
    if (n >= setting.m_markers.GetSize())
        return nullptr;
    const CShape* marker = setting.m_markers.GetAt(n);
    if (marker == nullptr)
        return nullptr;
    CObject* made = marker->GetRuntimeClass()->CreateObject();
    std::unique_ptr<CShape> copy(dynamic_cast<CShape*>(made));
    // The cast gives null for an object that is no CShape; the unique_ptr then owns nothing, so
    // made is deleted by hand.
    if (copy == nullptr) {
        delete made;
        return nullptr;
    }
    copy->CopyFrom(*marker);
    return copy;
}

void DrawGantMarkerAt(CDC* pDC, CShape* pShape, int x, int y)
{
    if (pShape == nullptr)
        return;
    pShape->SetPosition(x, y);
    pShape->Draw(pDC);
}
