/*
 * Brings a document up in a fixed order: make the object, fill it through OnNewDocument or
 * OnOpenDocument, then build its frame and show it. A failure after the object exists deletes it
 * and returns null, so a caller gets a framed document or nothing to clean up.
 */
#include "shell/NetPlanDocTemplate.h"

#include "platform/core/MessageBox.h"
#include "platform/core/WaitCursor.h"

IMPLEMENT_DYNAMIC(CNetPlanDocTemplate, CDocTemplate)

namespace {

// The class library's message when a document or its frame cannot be made.
const char kFailedToCreateDoc[] = "未能创建空文档。";

} // namespace

CNetPlanDocTemplate::CNetPlanDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                         CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CDocument* CNetPlanDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox(kFailedToCreateDoc);
        return nullptr;
    }
    BOOL ready = FALSE;
    if (!lpszPathName) {
        SetDefaultTitle(doc);
        if (!bMakeVisible)
            doc->SetEmbedded();
        ready = doc->OnNewDocument();
        // Raised only after success, so a new document that is refused leaves the count as it was.
        if (ready)
            ++m_nUntitledCount;
    } else {
        CWaitCursor wait;
        ready = doc->OnOpenDocument(lpszPathName);
        if (ready)
            doc->SetPathName(lpszPathName);
    }
    if (!ready) {
        // The document told the user why; it goes without a frame.
        delete doc;
        return nullptr;
    }
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    if (!frame) {
        AfxMessageBox(kFailedToCreateDoc);
        delete doc;
        return nullptr;
    }
    // Comes last, because the views it updates read the document filled above.
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
