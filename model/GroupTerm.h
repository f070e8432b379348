#pragma once
// One grouping level of the bar chart and work table outline: the
// classification code whose values form the group rows, and their look.

#include "platform/core/LogFont.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "model/OwnedArray.h"
#include "platform/core/WinTypes.h"

class CGroupTerm : public CObject
{
    DECLARE_SERIAL(CGroupTerm)
public:
    CGroupTerm();
    CGroupTerm(const CGroupTerm& other);
    CGroupTerm& operator=(const CGroupTerm& other);
    void Serialize(CArchive& ar) override;

    DWORD m_nVersion;
    CString m_strCodeName;
    BOOL m_bAscending;
    COLORREF m_crBack;
    LOGFONT m_lf;
    COLORREF m_crFore;
    int m_nSummaryPosition;   // 0 top, 1 bottom, 2 none
};

using CGroupTermArray = COwnedArray<CGroupTerm>;
