#pragma once
// A labour amount over a date range: a point of the computed labour curve or
// a range the user entered.

#include "model/OwnedArray.h"
#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"

class CArchive;

class CLabourResLine : public CObject {
    DECLARE_SERIAL(CLabourResLine)
public:
    CLabourResLine() = default;
    CLabourResLine(const COleDateTime& start, const COleDateTime& end, int nAmount)
        : m_dtEnd(end), m_dtStart(start), m_nAmount(nAmount)
    {
    }
    CLabourResLine(const CLabourResLine& other) = default;
    CLabourResLine& operator=(const CLabourResLine& other) = default;

    void Serialize(CArchive& ar) override;

    int m_nVersion = 4;
    COleDateTime m_dtEnd; // exclusive, like a work's finish
    COleDateTime m_dtStart;
    int m_nAmount = 0; // workers per day
};

using CLabourResLineArray = COwnedArray<CLabourResLine>;
