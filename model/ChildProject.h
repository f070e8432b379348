#pragma once
// A sub-project work: a work that holds a complete project of its own, shown
// either expanded (its network drawn in place of the work's arrow) or
// collapsed, and scheduled with its owner.

#include "model/BaseProject.h"
#include "model/Work.h"
#include "platform/core/String.h"

class CArchive;
class CNode;
class IDocumentEvents;

class CChildProject : public CWork {
    DECLARE_SERIAL(CChildProject)
public:
    CChildProject();
    ~CChildProject() override;
    CChildProject(const CChildProject&) = delete;
    CChildProject& operator=(const CChildProject&) = delete;

    // The sub-project's record inside the work record, then the work part.
    void Serialize(CArchive& ar) override;

    BOOL IsExpanded() const { return m_bExpanded; }
    // Sets the flag without touching the diagrams.
    void SetExpandedFlag(BOOL bExpanded) { m_bExpanded = bExpanded; }
    // Shows the sub-network in place of the work's arrow (or folds it back
    // into one arrow), making or giving back room on the main display
    // (engine/SubProjects.cpp). Nothing when the flag already has that value.
    void Expand(BOOL bExpand, BOOL bRecalculate);
    CString GetFilePath() const { return m_strFilePath; }
    void SetFilePath(const CString& strPath) { m_strFilePath = strPath; }
    CBaseProject* GetSubProject() { return &m_subProject; }
    const CBaseProject* GetSubProject() const { return &m_subProject; }

    void SetDocument(IDocumentEvents* pDocument) { m_subProject.SetDocument(pDocument); }
    void SetRootProject(CBaseProject* pRoot) { m_subProject.SetRootProject(pRoot); }

    // The first node of the sub-project without in-lines (resp. out-lines).
    CNode* GetStartNode() const;
    CNode* GetEndNode() const;

    DWORD m_nChildVersion = 1;
    CBaseProject m_subProject;
    CString m_strFilePath; // the project file the sub-network came from
    BOOL m_bExpanded = FALSE;
};
