#pragma once
// The arrow of one work in the arrow network.

#include "model/Line.h"
#include "platform/core/OleDateTime.h"
#include "platform/core/String.h"

class CWorkLine : public CLine {
    DECLARE_SERIAL(CWorkLine)
public:
    CWorkLine() : CLine(Kind::WorkArrow) {}
    CWorkLine(const CWorkLine& other) = default;
    CWorkLine& operator=(const CWorkLine& other) = default;

    void Serialize(CArchive& ar) override;

    DWORD m_nWorkLineVersion = 1;
    int m_bCritical = 0; // the work's critical flag, copied by the backward pass
    COleDateTime m_dtEarlyFinish; // the work's, copied after each calculation
    COleDateTime m_dtEarlyStart;
    CString m_strWorkCode;
    int m_nReservedRect[4] = {}; // left, top, right, bottom; stored only
    int m_nReservedWord = 0;     // stored only
};
