/*
 * Turns the relations behind one dummy arrow into hit records that differ only in predecessor and
 * successor; an arrow without relations adds nothing to the array.
 */
#include "diagrams/RelationHitRecords.h"

#include "model/BaseProject.h"
#include "model/RelatLine.h"
#include "model/RelatRec.h"

void AppendRelationHitRecords(CHitRecordArray& records, const CRelatLine& dummy, const CBaseProject& project,
                              CPoint anchor, const CRect& rect, CLine* pLine)
{
    for (INT_PTR r = 0; r < dummy.m_arrRecords.GetSize(); ++r) {
        const CRelatRec* relation = dummy.m_arrRecords.GetAt(r);
        // Allocated here and handed over to the array; this function keeps no pointer to it and
        // deletes nothing.
        auto* record = new CHitRecord;
        record->m_nKind = 5;
        record->m_ptAnchor = anchor;
        record->m_rectFeedback = rect;
        record->m_spanLag = dummy.m_spanLag;
        record->m_nRelationType = dummy.m_nType;
        record->m_pLine = pLine;
        record->m_pPredecessor = project.FindWork(relation->m_strPredecessorCode);
        record->m_pSuccessor = project.FindWork(relation->m_strSuccessorCode);
        records.Add(record);
    }
}
