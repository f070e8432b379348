#pragma once
// Every date and duration of one work: planned, computed (early, late, float),
// logic levels, the date constraint and progress.
//
// Finish-type dates (early, late, planned and actual finish, and the stored
// date of a finish-type constraint) are held as the first instant after the
// last working unit; they are shown and entered one unit earlier. The unit is
// the project's time-unit word: 1 a day, 0 an hour; conversions do nothing
// for any other word.

#include "platform/core/Object.h"
#include "platform/core/OleDateTime.h"

class CArchive;

class CTimeInfo : public CObject {
    DECLARE_SERIAL(CTimeInfo)
public:
    enum ConstraintType {
        constraintNone = 0,
        constraintPlanStartOn = 1,
        constraintMustStartOn = 2,
        constraintMustFinishOn = 3,
        constraintStartNoLaterThan = 4,
        constraintFinishNoLaterThan = 5,
        constraintStartNoEarlierThan = 6,
        constraintFinishNoEarlierThan = 7,
        constraintAsEarlyAsPossible = 8,
        constraintAsLateAsPossible = 9,
    };

    CTimeInfo();
    CTimeInfo(const CTimeInfo& other) = default;
    CTimeInfo& operator=(const CTimeInfo& other) = default;

    void Serialize(CArchive& ar) override;

    // Every field compared; dates and spans by value and status.
    bool operator==(const CTimeInfo& other) const;
    bool operator!=(const CTimeInfo& other) const { return !(*this == other); }

    // Shown finishes: the stored exclusive finish minus one unit; the setters
    // take a shown date and store it one unit later.
    COleDateTime GetEarlyFinish(int nUnit) const;
    void SetEarlyFinish(const COleDateTime& date, int nUnit);
    COleDateTime GetLateFinish(int nUnit) const;
    void SetLateFinish(const COleDateTime& date, int nUnit);
    COleDateTime GetActualFinish(int nUnit) const;
    void SetActualFinish(const COleDateTime& date, int nUnit);
    COleDateTime GetPlanFinish(int nUnit) const;
    void SetPlanFinish(const COleDateTime& date, int nUnit);

    // Types 1-7 carry a date (type 1 also sets the planned start and finish);
    // types 3, 5 and 7 store their date one unit later. Types 0, 8 and 9
    // keep the previous constraint date.
    void SetConstraint(int nType, const COleDateTime& date, int nUnit);
    // The type; for types 1-7 also the date as entered (returns TRUE then).
    BOOL GetConstraint(int nUnit, int& nType, COleDateTime& date) const;
    static bool IsFinishConstraint(int nType) { return nType == 3 || nType == 5 || nType == 7; }
    static bool HasConstraintDate(int nType) { return nType >= 1 && nType <= 7; }

    int GetPercentComplete() const { return m_nPercentComplete; }
    void SetPercentComplete(int nPercent) { m_nPercentComplete = nPercent; }

    DWORD m_nVersion = 1;
    COleDateTime m_dtEarlyStart;
    COleDateTime m_dtEarlyFinish; // exclusive
    COleDateTime m_dtLateStart;
    COleDateTime m_dtLateFinish; // exclusive
    COleDateTime m_dtPlanStart;
    COleDateTime m_dtPlanFinish; // exclusive
    COleDateTimeSpan m_spanTotalFloat;
    COleDateTimeSpan m_spanFreeFloat;
    COleDateTimeSpan m_spanPlanDuration;
    COleDateTimeSpan m_spanActualDuration;
    int m_nStartLevel = 0;
    int m_nEndLevel = 0;
    int m_nLevelSpan = 1;
    int m_nConstraintType = constraintNone;
    COleDateTime m_dtConstraint; // finish types stored exclusive
    int m_bFinished = 0;
    int m_bStarted = 0;
    COleDateTimeSpan m_spanRemaining;
    COleDateTime m_dtActualStart;
    COleDateTime m_dtActualFinish; // exclusive
    int m_nPercentComplete = 0;
};
