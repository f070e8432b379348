#pragma once
// A new main project with its bar-chart document state, works made through
// the project builder, and the outline's rows written as short texts:
// "W:<work code>", "G:<caption>", "P:<caption>" (sub-project) and "S"
// (summary), so a test can state a whole outline as one list.

#include <string>
#include <vector>

#include "model/ChildProject.h"
#include "model/GantViewDoc.h"
#include "model/SuperNodes.h"
#include "model/VelkoryProject.h"
#include "model/Work.h"
#include "tests/support/ProjectBuilder.h"
#include "tests/support/RecordingDocumentEvents.h"

namespace outline {

inline std::string Describe(const CSuperNode* pNode)
{
    if (pNode == nullptr)
        return "<null>";
    switch (pNode->GetKind()) {
    case CSuperNode::kindWork:
        return "W:" + std::string(pNode->GetWork() != nullptr ? pNode->GetWork()->m_strCode.GetString()
                                                               : pNode->GetWorkCode().GetString());
    case CSuperNode::kindGroup: return "G:" + std::string(pNode->GetCaption().GetString());
    case CSuperNode::kindChildProject: return "P:" + std::string(pNode->GetCaption().GetString());
    case CSuperNode::kindSummary: return "S";
    default: return "?";
    }
}

inline std::vector<std::string> Describe(const CSuperNodeArray& rows)
{
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i)
        texts.push_back(Describe(rows.GetAt(i)));
    return texts;
}

// The display rows as the root keeps them.
inline std::vector<std::string> Rows(const CSuperNodes& root)
{
    return Describe(root.GetRows());
}

// A fresh listing of the tree, independent of the kept display rows.
inline std::vector<std::string> Listing(const CSuperNodes& root)
{
    CSuperNodeArray rows;
    root.CollectVisibleRows(rows);
    return Describe(rows);
}

// Sets a work's value of the classification code of that name.
inline void SetCodeValue(const CBaseProject& project, CWork& work, const char* pszCode, const char* pszValue)
{
    for (INT_PTR i = 0; i < project.m_arrCodes.GetSize(); ++i) {
        if (project.m_arrCodes.GetAt(i)->m_strName == pszCode)
            work.SetWorkCodeValueAt(static_cast<int>(i), pszValue);
    }
}

class OutlineFixture {
public:
    OutlineFixture()
    {
        project.InitNewProject();
        project.SetDocument(&events);
        doc.SetProject(&project);
        doc.SetDefaults();
    }

    // A work of the main project with its 分部工程 and 班组 values.
    CWork& AddWork(const char* pszCode, const char* pszPart = "", const char* pszCrew = "", double duration = 10.0)
    {
        CWork& work = builder.AddWork(pszCode, duration, pszCode);
        SetCodeValue(project, work, "分部工程", pszPart);
        SetCodeValue(project, work, "班组", pszCrew);
        return work;
    }

    // A sub-project work whose project holds works of the given codes, each
    // after the previous one, scheduled into its work order.
    CChildProject& AddSubProject(const char* pszCode, const char* pszName, std::vector<const char*> codes,
                                 BOOL bExpanded)
    {
        auto* pChild = new CChildProject;
        pChild->m_strCode = pszCode;
        pChild->m_info.m_strName = pszName;
        pChild->SetExpandedFlag(bExpanded);
        for (INT_PTR i = 0; i < project.m_arrCodes.GetSize(); ++i)
            pChild->AddWorkCode(project.m_arrCodes.GetAt(i)->m_strName, CString());
        ProjectBuilder sub(*pChild->GetSubProject());
        const char* pszPrevious = nullptr;
        for (const char* pszSub : codes) {
            sub.AddWork(pszSub);
            if (pszPrevious != nullptr)
                sub.Relate(pszPrevious, pszSub);
            pszPrevious = pszSub;
        }
        pChild->GetSubProject()->BuildWorkOrder();
        project.AddWorkToMap(pChild);
        return *pChild;
    }

    std::vector<std::string> Rows() const { return outline::Rows(doc.GetRoot()); }
    std::vector<std::string> Listing() const { return outline::Listing(doc.GetRoot()); }

    // Grouping by the given terms of the defaults ("分部工程", "班组"), or off.
    void UseGroupTerms(int nTerms)
    {
        while (doc.GetGroupTerms().GetSize() > nTerms)
            doc.GetGroupTerms().DeleteAt(doc.GetGroupTerms().GetSize() - 1);
        doc.SetGroupingOn(TRUE);
    }

    RecordingDocumentEvents events;
    CVelkoryject project;
    CGantViewDoc doc;
    ProjectBuilder builder{project};
};

} // namespace outline
