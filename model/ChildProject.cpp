/*
 * Stores and loads a work together with the whole project nested in it, and finds where that
 * nested network begins and ends. The record holds the version, this class's own fields, the
 * sub-project and then the inherited work part, and loading must take them in that order.
 */
#include "model/ChildProject.h"

#include "model/RecordVersion.h"
#include "platform/core/Archive.h"

IMPLEMENT_SERIAL(CChildProject, CWork, VERSIONABLE_SCHEMA | 1)

CChildProject::CChildProject()
{
    // The sub-project is a member of this object, so the back pointer stays valid for as long as
    // the sub-project lives.
    m_subProject.SetOwnerWork(this);
}

CChildProject::~CChildProject() = default;

void CChildProject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(1) << DWORD(m_bExpanded) << m_strFilePath;
        m_subProject.Serialize(ar);
        CWork::Serialize(ar);
        return;
    }
    DWORD version = 0, expanded = 0;
    ar >> version;
    RequireVersion(version, 1);
    m_nChildVersion = version;
    ar >> expanded >> m_strFilePath;
    m_bExpanded = static_cast<BOOL>(expanded);
    m_subProject.Serialize(ar);
    m_subProject.SetOwnerWork(this);
    CWork::Serialize(ar);
}

CNode* CChildProject::GetStartNode() const
{
    // Array order decides among several candidates; an empty network gives null.
    for (INT_PTR i = 0; i < m_subProject.m_arrNodes.GetSize(); ++i) {
        if (m_subProject.m_arrNodes.GetAt(i)->GetInLineCount() == 0)
            return m_subProject.m_arrNodes.GetAt(i);
    }
    return nullptr;
}

CNode* CChildProject::GetEndNode() const
{
    for (INT_PTR i = 0; i < m_subProject.m_arrNodes.GetSize(); ++i) {
        if (m_subProject.m_arrNodes.GetAt(i)->GetOutLineCount() == 0)
            return m_subProject.m_arrNodes.GetAt(i);
    }
    return nullptr;
}
