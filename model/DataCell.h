#pragma once
// One cell of a precedence node-box template: a rectangle relative to the
// box origin showing one work field.

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/WinTypes.h"

class CDataCell : public CObject
{
    DECLARE_SERIAL(CDataCell)
public:
    CDataCell();
    CDataCell(int left, int top, int right, int bottom);
    CDataCell(const CDataCell& other);
    // Copies rectangle, alignment, field and sub-index; the version stays.
    CDataCell& operator=(const CDataCell& other);
    void Serialize(CArchive& ar) override;

    CRect GetRect() const { return CRect(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom); }
    int GetField() const { return m_nField; }
    void SetField(int n) { m_nField = n; }
    int GetFieldIndex() const { return m_nSubIndex; }
    void SetFieldIndex(int n) { m_nSubIndex = n; }
    int GetAlign() const { return m_nAlign; }
    void SetAlign(int n) { m_nAlign = n; }

private:
    DWORD m_nVersion;
    int m_nAlign;      // 0 centre, 1 left, 2 right
    int m_nField;      // work field id; 39 shows nothing
    int m_nSubIndex;
    RECT m_rect;
};
