#pragma once
// One column of the work table: which work field it shows and how.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CColumn : public CObject
{
    DECLARE_SERIAL(CColumn)
public:
    CColumn();
    CColumn(const CColumn& other);
    CColumn& operator=(const CColumn& other);
    void Serialize(CArchive& ar) override;

    int GetField() const { return m_nField; }
    void SetField(int n) { m_nField = n; }
    int GetSubIndex() const { return m_nSubIndex; }
    void SetSubIndex(int n) { m_nSubIndex = n; }
    int GetAlignment() const { return m_nAlignment; }
    void SetAlignment(int n) { m_nAlignment = n; }
    CString GetCaption() const { return m_strCaption; }
    void SetCaption(const CString& str) { m_strCaption = str; }
    int GetWidth() const { return m_nWidth; }
    // Narrower columns could not be grabbed again in the table head.
    void SetWidth(int n);

    // 0 "居中", 1 "左对齐", 2 "右对齐", anything else empty.
    static CString AlignmentToText(int nAlignment);
    // The inverse; any other text gives 0.
    static int TextToAlignment(const CString& str);

    static constexpr int kMinWidth = 10;

private:
    DWORD m_nVersion;
    int m_nField;
    int m_nSubIndex;
    int m_nAlignment;   // 0 centre, 1 left, 2 right
    CString m_strCaption;
    int m_nWidth;       // pixels
};
