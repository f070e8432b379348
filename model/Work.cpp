/*
 * Copies, compares and stores a single work and manages its work codes by name. The lists own
 * their records, so a copy clones every record through CopyRecords instead of sharing pointers.
 * The copy constructor, operator=, operator== and both branches of Serialize name the members by
 * hand, so a new field has to be added to each of them that should carry it. Remarks and the
 * completed quantity are copied and compared but are not part of the stored record.
 */
#include "model/Work.h"

#include "model/RecordVersion.h"
#include "model/RelationList.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CWork, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Replaces the target's records with clones made by T's copy constructor. The target is emptied
// before the source is read, so the two must be different arrays; callers that could be handed the
// same work check for that first. An empty source leaves an empty target.
template <class T>
void CopyRecords(COwnedArray<T>& target, const COwnedArray<T>& source)
{
    target.DeleteAll();
    const INT_PTR count = source.GetSize();
    if (count == 0)
        return;
    // One allocation for the places; a failed copy leaves only the records
    // made before it.
    target.SetSize(count);
    INT_PTR filled = 0;
    try {
        for (; filled < count; ++filled)
            target.SetAt(filled, new T(*source.GetAt(filled)));
    } catch (...) {
        // If cloning the third of five records throws, filled is 2 and the list is cut to those
        // two, so no place without a record stays behind for later loops to dereference.
        target.SetSize(filled);
        throw;
    }
}

bool SameRemarks(const CStringList& a, const CStringList& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    POSITION pa = a.GetHeadPosition();
    POSITION pb = b.GetHeadPosition();
    // The counts are equal at this point, so both positions run out together. GetNext returns the
    // current text and advances, which moves both lists on in one comparison.
    while (pa != nullptr && pb != nullptr) {
        if (a.GetNext(pa) != b.GetNext(pb))
            return false;
    }
    return true;
}

bool SameWorkCodes(const CWorkCodeArray& a, const CWorkCodeArray& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) {
        // Compares the records and not the pointers, which differ between a work and its copy.
        // Order counts: the same codes in another order are unequal.
        if (*a.GetAt(i) != *b.GetAt(i))
            return false;
    }
    return true;
}

} // namespace

CWork::CWork() : m_strCalendarCode("1")
{
    m_time.m_spanPlanDuration = COleDateTimeSpan(10.0);
    m_time.m_spanRemaining = COleDateTimeSpan(10.0);
}

// Member by member rather than a default work overwritten by operator=:
// an undo snapshot copies every work after every edit.
CWork::CWork(const CWork& other)
    : CObject(),
      m_nVersion(other.m_nVersion),
      m_info(other.m_info),
      m_pProject(other.m_pProject),
      m_nType(other.m_nType),
      m_nCritical(other.m_nCritical),
      m_strCode(other.m_strCode),
      m_time(other.m_time),
      m_resource(other.m_resource),
      m_nQuantityRate(other.m_nQuantityRate),
      m_fCompletedQuantity(other.m_fCompletedQuantity),
      m_strQuantityUnit(other.m_strQuantityUnit),
      m_fQuantity(other.m_fQuantity),
      m_fContractAmount(other.m_fContractAmount),
      m_fActualAmount(other.m_fActualAmount),
      m_nLabour(other.m_nLabour),
      m_nLineIndex(other.m_nLineIndex),
      m_nReserved(other.m_nReserved),
      m_strCalendarCode(other.m_strCalendarCode)
{
    // The lists are still empty in a constructor, so the remarks are appended without the
    // RemoveAll that operator= needs.
    CopyRecords(m_arrWorkCodes, other.m_arrWorkCodes);
    CopyRecords(m_arrSplits, other.m_arrSplits);
    if (other.m_listRemarks.GetCount() != 0)
        m_listRemarks.AddTail(&other.m_listRemarks);
    CopyRecords(m_arrPredecessors, other.m_arrPredecessors);
    CopyRecords(m_arrSuccessors, other.m_arrSuccessors);
}

CWork::~CWork() = default;

CWork& CWork::operator=(const CWork& other)
{
    // Without this test a self-assignment would delete the work's own records in CopyRecords
    // before they could be cloned.
    if (this == &other)
        return *this;
    m_nVersion = other.m_nVersion;
    m_info = other.m_info;
    m_pProject = other.m_pProject;
    m_nType = other.m_nType;
    m_nCritical = other.m_nCritical;
    m_strCode = other.m_strCode;
    CopyRecords(m_arrWorkCodes, other.m_arrWorkCodes);
    m_time = other.m_time;
    CopyRecords(m_arrSplits, other.m_arrSplits);
    m_listRemarks.RemoveAll();
    m_listRemarks.AddTail(&other.m_listRemarks);
    CopyRecords(m_arrPredecessors, other.m_arrPredecessors);
    CopyRecords(m_arrSuccessors, other.m_arrSuccessors);
    // Undo snapshots and embedded sub-projects are made of copies, so the
    // resource lists travel with the work rather than being lost on a copy.
    m_resource = other.m_resource;
    m_nQuantityRate = other.m_nQuantityRate;
    m_fCompletedQuantity = other.m_fCompletedQuantity;
    m_strQuantityUnit = other.m_strQuantityUnit;
    m_fQuantity = other.m_fQuantity;
    m_fContractAmount = other.m_fContractAmount;
    m_fActualAmount = other.m_fActualAmount;
    m_nLabour = other.m_nLabour;
    m_nLineIndex = other.m_nLineIndex;
    m_nReserved = other.m_nReserved;
    m_strCalendarCode = other.m_strCalendarCode;
    return *this;
}

bool CWork::operator==(const CWork& o) const
{
    // Plain members come first and the list walks last, so most differences are found before a
    // list is visited. The owner project is compared by address: identical works in two projects
    // are unequal. m_nVersion takes no part.
    return m_pProject == o.m_pProject && m_fContractAmount == o.m_fContractAmount &&
           m_fActualAmount == o.m_fActualAmount && m_nLabour == o.m_nLabour && m_strCode == o.m_strCode &&
           m_strCalendarCode == o.m_strCalendarCode && m_nReserved == o.m_nReserved &&
           m_nCritical == o.m_nCritical && m_nLineIndex == o.m_nLineIndex &&
           m_fCompletedQuantity == o.m_fCompletedQuantity && m_strQuantityUnit == o.m_strQuantityUnit &&
           m_fQuantity == o.m_fQuantity && m_nQuantityRate == o.m_nQuantityRate && m_nType == o.m_nType &&
           m_info == o.m_info && m_time == o.m_time &&
           RelationList::IsSameList(m_arrSuccessors, o.m_arrSuccessors) &&
           RelationList::IsSameList(m_arrPredecessors, o.m_arrPredecessors) &&
           RelationList::IsSameList(m_arrSplits, o.m_arrSplits) && SameWorkCodes(m_arrWorkCodes, o.m_arrWorkCodes) &&
           SameRemarks(m_listRemarks, o.m_listRemarks);
}

void CWork::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Always stores layout 4, even for a work loaded from an older one. Signed values travel
        // as DWORD: a line index of -1 goes out as 0xFFFFFFFF and the cast on loading turns it
        // back into -1. The closing zero is the value that loading reads into padding.
        ar << DWORD(4) << m_strCalendarCode << m_strCode << DWORD(m_nReserved) << DWORD(m_nCritical)
           << DWORD(m_nLineIndex) << DWORD(m_nQuantityRate) << m_strQuantityUnit << m_fQuantity << m_fContractAmount
           << m_fActualAmount << DWORD(m_nLabour) << DWORD(m_nType) << DWORD(0);
        m_arrSuccessors.Serialize(ar);
        m_arrPredecessors.Serialize(ar);
        m_arrSplits.Serialize(ar);
        m_time.Serialize(ar);
        m_arrWorkCodes.Serialize(ar);
        m_info.Serialize(ar);
        m_resource.Serialize(ar);
        return;
    }
    DWORD version = 0;
    ar >> version;
    // Layout 3 is not among the accepted ones. m_nVersion then keeps the number that was read,
    // although the next store writes 4.
    RequireVersion(version, {1, 2, 4});
    m_nVersion = version;
    DWORD reserved = 0, critical = 0, lineIndex = 0, rate = 0, labour = 0, type = 0, padding = 0;
    ar >> m_strCalendarCode >> m_strCode >> reserved >> critical >> lineIndex >> rate >> m_strQuantityUnit >>
        m_fQuantity;
    // Fields that came with later layouts sit in the middle of the record, so each has to be
    // skipped exactly when the version lacks it. A version 2 record has the two amounts but no
    // labour, which stays at its initial 0; the next value read is then the type.
    if (version >= 2)
        ar >> m_fContractAmount >> m_fActualAmount;
    if (version >= 4)
        ar >> labour;
    ar >> type >> padding;
    m_nReserved = static_cast<int>(reserved);
    m_nCritical = static_cast<int>(critical);
    m_nLineIndex = static_cast<int>(lineIndex);
    m_nQuantityRate = static_cast<int>(rate);
    m_nLabour = static_cast<int>(labour);
    m_nType = static_cast<int>(type);
    // These parts follow in the store branch's order for every accepted version.
    m_arrSuccessors.Serialize(ar);
    m_arrPredecessors.Serialize(ar);
    m_arrSplits.Serialize(ar);
    m_time.Serialize(ar);
    m_arrWorkCodes.Serialize(ar);
    m_info.Serialize(ar);
    m_resource.Serialize(ar);
}

void CWork::AddWorkCode(const CString& strCodeName, const CString& strValue)
{
    // The name is not checked against existing entries. With a duplicate, the lookups by name
    // below reach only the first one.
    m_arrWorkCodes.Add(new CWorkCode(strCodeName, strValue));
}

void CWork::RemoveWorkCode(const CString& strCodeName)
{
    for (INT_PTR i = 0; i < m_arrWorkCodes.GetSize(); ++i) {
        if (m_arrWorkCodes.GetAt(i)->m_strCodeName == strCodeName) {
            m_arrWorkCodes.DeleteAt(i);
            // Ends at the first match, as the deletion moves later entries down and i would no
            // longer fit them.
            return;
        }
    }
}

void CWork::RenameWorkCode(const CString& strOldName, const CString& strNewName)
{
    for (INT_PTR i = 0; i < m_arrWorkCodes.GetSize(); ++i) {
        if (m_arrWorkCodes.GetAt(i)->m_strCodeName == strOldName) {
            // Only the name changes. The entry keeps its value and its place, which matters
            // because SetWorkCodeValueAt addresses entries by position.
            m_arrWorkCodes.GetAt(i)->m_strCodeName = strNewName;
            return;
        }
    }
}

void CWork::SetWorkCodeValueAt(int nIndex, const CString& strValue)
{
    // An index outside the array is ignored without any report to the caller.
    if (nIndex >= 0 && nIndex < m_arrWorkCodes.GetSize())
        m_arrWorkCodes.GetAt(nIndex)->m_strValue = strValue;
}

CString CWork::GetWorkCodeValue(const CString& strCodeName) const
{
    for (INT_PTR i = 0; i < m_arrWorkCodes.GetSize(); ++i) {
        if (m_arrWorkCodes.GetAt(i)->m_strCodeName == strCodeName)
            return m_arrWorkCodes.GetAt(i)->m_strValue;
    }
    // An unknown name gives the same empty string as an entry whose value is empty, so a caller
    // cannot tell the two apart.
    return CString();
}

void CWork::CopySplits(const CWork& other)
{
    if (this != &other)
        CopyRecords(m_arrSplits, other.m_arrSplits);
}

void CWork::CopyWorkCodes(const CWork& other)
{
    if (this != &other)
        CopyRecords(m_arrWorkCodes, other.m_arrWorkCodes);
}

void CWork::GetEarlyPeriod(CTimePeriodArray& periods) const
{
    periods.DeleteAll();
    // The array owns the new period. The early finish goes in unchanged as the period's exclusive
    // end.
    periods.Add(new CTimePeriod(m_time.m_dtEarlyStart, m_time.m_dtEarlyFinish));
}
