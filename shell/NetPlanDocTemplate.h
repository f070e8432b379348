#pragma once
// The document template of the program: a document is read completely
// (archive, links, recalculation) before its first frame is made, so every
// view's first update finds a whole project and a file that cannot be read
// never shows an empty frame.

#include "platform/ui/DocTemplate.h"

class CNetPlanDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CNetPlanDocTemplate)
public:
    CNetPlanDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                        CRuntimeClass* pViewClass);

    // Without a path a new document (titled "Prj1", "Prj2", ...; embedded
    // when it is not to be shown); with one the file read under a wait
    // cursor. Null when the document could not be made, read or framed.
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
};
