#pragma once
// Settings of the row-annotation table beside the network diagrams: a header
// frame and its columns. Stored inside the plan settings.

#include "model/RowFlagShow.h"
#include "platform/core/Object.h"
#include "model/OwnedArray.h"
#include "platform/core/WinTypes.h"

using CRowFlagShowArray = COwnedArray<CRowFlagShow>;

class CRowFlagSetting : public CObject
{
    DECLARE_SERIAL(CRowFlagSetting)
public:
    CRowFlagSetting();
    CRowFlagSetting(const CRowFlagSetting&) = delete;
    CRowFlagSetting& operator=(const CRowFlagSetting&) = delete;
    void Serialize(CArchive& ar) override;

    // New-project values; the columns stay as they are.
    void SetDefaults();

    CRowFlagShowArray& GetColumns() { return m_columns; }
    const CRowFlagShowArray& GetColumns() const { return m_columns; }
    BOOL IsShown() const { return m_bShown; }
    void SetShown(BOOL b) { m_bShown = b; }
    COLORREF GetFillColor() const { return m_crFill; }
    void SetFillColor(COLORREF cr) { m_crFill = cr; }
    int GetAlignment() const { return m_nAlignment; }
    void SetAlignment(int n) { m_nAlignment = n; }
    int GetFrameHeight() const { return m_nFrameHeight; }
    void SetFrameHeight(int n) { m_nFrameHeight = n; }

private:
    DWORD m_nVersion;
    CRowFlagShowArray m_columns;
    int m_nFrameHeight;
    int m_nAlignment;   // 0 centre, 1 left, 2 right
    COLORREF m_crFill;
    BOOL m_bShown;
};
