/*
 * Makes documents and the frames around them from run-time classes, and keeps a list of its
 * documents. OpenDocumentFile drives the order: CreateNewDocument makes the object and lists it,
 * the document loads or starts empty, CreateNewFrame builds the window, and InitialUpdateFrame
 * hands it the document. The list and a document's owner pointer are two ends of one link, so
 * AddDocument and RemoveDocument change them together.
 */
#include "platform/ui/DocTemplate.h"

#include <algorithm>

#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/WinApp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate()
{
    // The documents are not deleted here, only cut loose, so that none listed keeps pointing at a
    // destroyed owner.
    for (CDocument* doc : m_docs)
        doc->SetDocumentOwner(nullptr);
}

CDocTemplate* CDocTemplate::FromDocument(const CDocument* pDoc)
{
    return pDoc ? dynamic_cast<CDocTemplate*>(pDoc->GetDocumentOwner()) : nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    auto* doc = dynamic_cast<CDocument*>(object);
    // CreateObject gives a plain CObject. One of the wrong class is freed here because nothing
    // else holds it, and deleting a null result does nothing.
    if (!doc) {
        delete object;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    (void)pOther;
    if (!m_pFrameClass)
        return nullptr;
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    CWnd* parent = AfxGetMainWnd();
    // A frame that fails to be created deletes itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, parent, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CDocument* CDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    // The document is complete before any window shows it.
    const BOOL loaded = lpszPathName ? doc->OnOpenDocument(lpszPathName) : doc->OnNewDocument();
    if (!loaded) {
        delete doc;
        return nullptr;
    }
    if (lpszPathName)
        doc->SetPathName(lpszPathName);
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    if (!frame) {
        delete doc;
        return nullptr;
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    CString whole;
    if (!AfxLoadString(m_nIDResource, whole))
        return FALSE;
    int start = 0;
    // Steps past one newline per index. With "A\nB\nC" and index 1, Find gives 1, start becomes 2,
    // the next newline is at 3, and Mid(2, 1) yields "B".
    for (int i = 0; i < index; ++i) {
        start = whole.Find('\n', start);
        if (start < 0)
            return FALSE;
        ++start;
    }
    const int end = whole.Find('\n', start);
    rString = end < 0 ? whole.Mid(start) : whole.Mid(start, end - start);
    return !rString.IsEmpty();
}

void CDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString name;
    if (!GetDocString(name, docName))
        name = "无标题";
    CString title;
    // The count is read, not raised, so asking twice gives the same title; a count of 0 gives the
    // suffix 1.
    title.Format("%s%u", name.GetString(), m_nUntitledCount + 1);
    pDocument->SetTitle(title);
}

void CDocTemplate::OnDocumentPathSet(const CString& strPathName)
{
    if (CWinApp* app = AfxGetApp())
        app->AddToRecentFileList(strPathName);
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    if (std::find(m_docs.begin(), m_docs.end(), pDoc) == m_docs.end())
        m_docs.push_back(pDoc);
    pDoc->SetDocumentOwner(this);
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), pDoc), m_docs.end());
    // If the document has a different owner by now, that link is left alone.
    if (pDoc->GetDocumentOwner() == this)
        pDoc->SetDocumentOwner(nullptr);
}

CDocument* CDocTemplate::GetDocument(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_docs.size()))
        return nullptr;
    return m_docs[static_cast<std::size_t>(nIndex)];
}

void CDocTemplate::CloseAllDocuments()
{
    // Works on a copy, since closing a document can take entries out of m_docs. The lookup by
    // pointer skips documents that an earlier close already removed, without touching the objects
    // behind them.
    const std::vector<CDocument*> docs = m_docs;
    for (CDocument* doc : docs)
        if (std::find(m_docs.begin(), m_docs.end(), doc) != m_docs.end())
            doc->OnCloseDocument();
}
